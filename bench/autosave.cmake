# What an autosave costs the user-interface thread.
if(TARGET quenda_consultation AND TARGET quenda_app AND NOT QUENDA_SANITIZE)
  add_executable(bench_autosave ${CMAKE_CURRENT_LIST_DIR}/AutosaveBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchHair.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSalon.cpp)
  target_link_libraries(bench_autosave PRIVATE quenda_app quenda_consultation quenda_composition_model quenda_imaging_core benchmark::benchmark)
endif()
