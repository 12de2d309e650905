# Filling brushed-over photo pixels from their surroundings. OpenCV stays
# inside this library, as it does inside the face search.
find_package(OpenCV QUIET COMPONENTS core imgproc photo)
add_library(quenda_inpaint STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BrushStroke.h
  ${CMAKE_CURRENT_LIST_DIR}/PhotoInpaint.cpp ${CMAKE_CURRENT_LIST_DIR}/PhotoInpaint.h
  ${CMAKE_CURRENT_LIST_DIR}/HairBorderMask.cpp ${CMAKE_CURRENT_LIST_DIR}/HairBorderMask.h
  ${CMAKE_CURRENT_LIST_DIR}/ClientHairLayer.cpp ${CMAKE_CURRENT_LIST_DIR}/ClientHairLayer.h)
target_include_directories(quenda_inpaint PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quenda_inpaint PUBLIC quenda_imaging_core PRIVATE quenda_ownhair)
if(OpenCV_FOUND)
  target_include_directories(quenda_inpaint SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
  target_link_libraries(quenda_inpaint PRIVATE opencv_core opencv_imgproc opencv_photo)
else()
  message(FATAL_ERROR "OpenCV (libopencv-dev) is needed to fill brushed-over photo pixels")
endif()
target_compile_options(quenda_inpaint PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O3>)
set_target_properties(quenda_inpaint PROPERTIES AUTOMOC OFF)
