# shadesheet: hairs recoloured side by side (shade, Mechas, Degradê), to
# judge by eye that they still look like hair.
add_executable(shadesheet ${CMAKE_CURRENT_LIST_DIR}/shadesheet/ShadeSheet.cpp)
target_link_libraries(shadesheet PRIVATE quenda_colour_core quenda_imaging_core)
