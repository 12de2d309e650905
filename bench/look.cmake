# A composition window as a view of its document: reading its look, and
# one change applied and drawn.
if(TARGET quenda_app AND NOT QUENDA_SANITIZE)
  add_executable(bench_look ${CMAKE_CURRENT_LIST_DIR}/LookBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchHair.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSalon.cpp)
  target_link_libraries(bench_look PRIVATE quenda_app quenda_composition_model quenda_imaging_core benchmark::benchmark)
endif()
