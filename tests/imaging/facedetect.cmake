# The face search, on the sample portraits and pictures made from them.
if(TARGET quenda_facedetect)
  add_executable(test_imaging_facedetect ${CMAKE_CURRENT_LIST_DIR}/FaceDetectorTest.cpp)
  target_compile_definitions(test_imaging_facedetect PRIVATE
    QUENDA_TEST_PHOTOS="${PROJECT_SOURCE_DIR}/salon/assets/photos")
  target_link_libraries(test_imaging_facedetect PRIVATE quenda_facedetect GTest::gtest_main)
  gtest_discover_tests(test_imaging_facedetect DISCOVERY_MODE PRE_TEST)
endif()

# The same search on heads that are not upright.
if(TARGET quenda_facedetect)
  add_executable(test_imaging_tiltedface ${CMAKE_CURRENT_LIST_DIR}/TiltedFaceSearchTest.cpp)
  target_compile_definitions(test_imaging_tiltedface PRIVATE
    QUENDA_TEST_PHOTOS="${PROJECT_SOURCE_DIR}/salon/assets/photos")
  target_link_libraries(test_imaging_tiltedface PRIVATE quenda_facedetect GTest::gtest_main)
  gtest_discover_tests(test_imaging_tiltedface DISCOVERY_MODE PRE_TEST)
endif()

# The roll read from a face's mirror symmetry.
if(TARGET quenda_facedetect)
  add_executable(test_imaging_facesymmetry ${CMAKE_CURRENT_LIST_DIR}/FaceSymmetryTest.cpp)
  target_link_libraries(test_imaging_facesymmetry PRIVATE quenda_facedetect GTest::gtest_main)
  gtest_discover_tests(test_imaging_facesymmetry DISCOVERY_MODE PRE_TEST)
endif()
