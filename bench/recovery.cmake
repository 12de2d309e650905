# Restoring a recovery against opening the same consultation, whole processes.
if(TARGET quenda_app AND NOT QUENDA_SANITIZE)
  add_executable(bench_recovery ${CMAKE_CURRENT_LIST_DIR}/RecoveryBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchHair.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BenchPhotograph.cpp)
  target_link_libraries(bench_recovery PRIVATE quenda_app quenda_consultation quenda_imaging_core)
endif()
