# Saving and opening a consultation beside decoding its photo.
if(TARGET quenda_consultation AND NOT QUENDA_SANITIZE)
  add_executable(bench_consultation ${CMAKE_CURRENT_LIST_DIR}/ConsultationBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchHair.cpp)
  target_link_libraries(bench_consultation PRIVATE quenda_consultation quenda_imaging_core benchmark::benchmark)
endif()
