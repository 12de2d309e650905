# The shade chart: recolour by lightness, highlights, Degradê, the panel.
if(TARGET quenda_colour_panel)
  add_executable(bench_shades ${CMAKE_CURRENT_LIST_DIR}/ShadeBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchHair.cpp)
  target_compile_definitions(bench_shades PRIVATE QUENDA_BENCH_CHART="${PROJECT_SOURCE_DIR}/salon/Coloracao.txt")
  target_link_libraries(bench_shades PRIVATE quenda_colour_panel benchmark::benchmark Qt6::Widgets)
endif()
