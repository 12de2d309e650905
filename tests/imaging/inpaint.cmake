# Filling brushed-over photo pixels, and the layer of strokes.
if(TARGET quenda_inpaint)
  add_executable(test_imaging_inpaint ${CMAKE_CURRENT_LIST_DIR}/PhotoInpaintTest.cpp)
  target_link_libraries(test_imaging_inpaint PRIVATE quenda_inpaint GTest::gtest_main)
  gtest_discover_tests(test_imaging_inpaint DISCOVERY_MODE PRE_TEST)
endif()
