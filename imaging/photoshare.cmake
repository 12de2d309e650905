# Photos decoded once per process and shared by the windows that show them.
target_sources(quenda_imaging_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DecodedPhotoCache.cpp ${CMAKE_CURRENT_LIST_DIR}/DecodedPhotoCache.h
)
# A large photo's reduced decode shown while the whole one is made on a
# thread of its own.
target_sources(quenda_imaging_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BackgroundDecode.cpp ${CMAKE_CURRENT_LIST_DIR}/BackgroundDecode.h
  ${CMAKE_CURRENT_LIST_DIR}/FirstSightDecode.cpp ${CMAKE_CURRENT_LIST_DIR}/FirstSightDecode.h
  ${CMAKE_CURRENT_LIST_DIR}/EmbeddedJpegPreview.cpp ${CMAKE_CURRENT_LIST_DIR}/EmbeddedJpegPreview.h
)
find_package(Threads REQUIRED)
target_link_libraries(quenda_imaging_core PUBLIC Threads::Threads)
