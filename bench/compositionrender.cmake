# Drawing a whole composition from its model beside a JPEG encode of it.
if(TARGET quenda_composition_model AND NOT QUENDA_SANITIZE)
  add_executable(bench_compositionrender ${CMAKE_CURRENT_LIST_DIR}/CompositionRenderBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchHair.cpp)
  target_link_libraries(bench_compositionrender PRIVATE quenda_composition_model quenda_imaging_core benchmark::benchmark)
endif()
