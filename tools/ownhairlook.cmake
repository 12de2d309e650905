# ownhairlook: her own hair found, hidden and recoloured on a photo, written
# as pictures to judge by eye.
if(TARGET quenda_ownhair AND TARGET quenda_facedetect)
  add_executable(ownhairlook ${CMAKE_CURRENT_LIST_DIR}/ownhairlook/OwnHairLook.cpp)
  target_link_libraries(ownhairlook PRIVATE quenda_ownhair quenda_facedetect quenda_imaging_core)
endif()
