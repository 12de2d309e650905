# Pixels shared between copies of a picture, and decoded photos found again.
add_executable(test_imaging_photoshare ${CMAKE_CURRENT_LIST_DIR}/PictureSharingTest.cpp)
target_link_libraries(test_imaging_photoshare PRIVATE quenda_imaging_core GTest::gtest_main)
gtest_discover_tests(test_imaging_photoshare DISCOVERY_MODE PRE_TEST)

# A large JPEG's reduced decode first, the whole one on another thread.
add_executable(test_imaging_firstsight
  ${CMAKE_CURRENT_LIST_DIR}/FirstSightTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodecTestPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraJpegFiles.cpp
)
# The stand-in the view draws meanwhile is checked against the whole picture.
target_link_libraries(test_imaging_firstsight PRIVATE quenda_imaging_core quenda_photoview_core GTest::gtest_main)
gtest_discover_tests(test_imaging_firstsight DISCOVERY_MODE PRE_TEST)

# The previews cameras store beside the photo, for a large JPEG's first sight.
add_executable(test_imaging_embeddedpreview
  ${CMAKE_CURRENT_LIST_DIR}/EmbeddedJpegPreviewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraJpegFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodecTestPictures.cpp
)
target_link_libraries(test_imaging_embeddedpreview PRIVATE quenda_imaging_core GTest::gtest_main)
gtest_discover_tests(test_imaging_embeddedpreview DISCOVERY_MODE PRE_TEST)
