# Drawing a turned and bent hair.
if(TARGET quenda_composition_model AND NOT QUENDA_SANITIZE)
  add_executable(bench_shapedhair ${CMAKE_CURRENT_LIST_DIR}/ShapedHairBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchHair.cpp)
  target_link_libraries(bench_shapedhair PRIVATE quenda_composition_model quenda_imaging_core benchmark::benchmark)
endif()
