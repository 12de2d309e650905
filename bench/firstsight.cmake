# A 24-MP JPEG on screen: reduced first decode against the whole decode.
if(NOT QUENDA_SANITIZE)
  add_executable(bench_firstsight ${CMAKE_CURRENT_LIST_DIR}/FirstSightBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchPhotograph.cpp
    ${PROJECT_SOURCE_DIR}/tests/imaging/CameraJpegFiles.cpp ${PROJECT_SOURCE_DIR}/tests/imaging/CodecTestPictures.cpp)
  target_include_directories(bench_firstsight PRIVATE ${PROJECT_SOURCE_DIR}/tests/imaging)
  target_link_libraries(bench_firstsight PRIVATE quenda_photoview benchmark::benchmark Qt6::Widgets)
endif()
