# Hiding the client's own hair: a stroke on a 24 MP photo, and the fills'
# error where known pixels were hidden.
if(TARGET quenda_inpaint AND TARGET quenda_composition_model)
  add_executable(bench_clienthair ${CMAKE_CURRENT_LIST_DIR}/ClientHairBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchPhotograph.cpp)
  target_compile_definitions(bench_clienthair PRIVATE
    QUENDA_BENCH_PHOTOS="${PROJECT_SOURCE_DIR}/salon/assets/photos")
  target_link_libraries(bench_clienthair PRIVATE quenda_composition_model quenda_inpaint benchmark::benchmark)
endif()
