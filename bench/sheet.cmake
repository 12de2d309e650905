# The consultation sheet's PDF from four looks of a 24-megapixel photo.
if(TARGET quenda_sheet AND NOT QUENDA_SANITIZE)
  add_executable(bench_sheet ${CMAKE_CURRENT_LIST_DIR}/SheetBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchHair.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BenchPhotograph.cpp)
  target_link_libraries(bench_sheet PRIVATE quenda_sheet benchmark::benchmark)
endif()
