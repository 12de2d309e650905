# The face search and the fit of a hair to it.
if(TARGET quenda_facedetect AND TARGET quenda_composition)
  add_executable(bench_facefit ${CMAKE_CURRENT_LIST_DIR}/FaceFitBench.cpp)
  target_compile_definitions(bench_facefit PRIVATE QUENDA_BENCH_PHOTOS="${PROJECT_SOURCE_DIR}/salon/assets/photos")
  target_link_libraries(bench_facefit PRIVATE quenda_composition quenda_facedetect benchmark::benchmark Qt6::Gui)
endif()
# The same on a tilted head, the hair turned with it.
if(TARGET quenda_facedetect AND TARGET quenda_composition)
  add_executable(bench_tiltfit ${CMAKE_CURRENT_LIST_DIR}/TiltFitBench.cpp ${CMAKE_CURRENT_LIST_DIR}/TurnedPortrait.cpp)
  target_compile_definitions(bench_tiltfit PRIVATE QUENDA_BENCH_PHOTOS="${PROJECT_SOURCE_DIR}/salon/assets/photos")
  target_link_libraries(bench_tiltfit PRIVATE quenda_composition quenda_facedetect benchmark::benchmark)
endif()
# The 68 landmarks at 24 megapixels, and the model's load.
if(TARGET quenda_facedetect)
  add_executable(bench_landmarks ${CMAKE_CURRENT_LIST_DIR}/LandmarkBench.cpp ${CMAKE_CURRENT_LIST_DIR}/TurnedPortrait.cpp)
  target_compile_definitions(bench_landmarks PRIVATE QUENDA_BENCH_PHOTOS="${PROJECT_SOURCE_DIR}/salon/assets/photos")
  target_link_libraries(bench_landmarks PRIVATE quenda_facedetect benchmark::benchmark)
endif()
