# Her own hair: found, hidden and recoloured on a 24 MP portrait.
if(TARGET quenda_ownhair AND TARGET quenda_facedetect)
  add_executable(bench_ownhair ${CMAKE_CURRENT_LIST_DIR}/OwnHairBench.cpp)
  target_compile_definitions(bench_ownhair PRIVATE
    QUENDA_BENCH_PHOTOS="${PROJECT_SOURCE_DIR}/salon/assets/photos")
  target_link_libraries(bench_ownhair PRIVATE quenda_ownhair quenda_facedetect opencv_core opencv_imgproc
    benchmark::benchmark)
endif()
