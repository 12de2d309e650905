# Cutting a hair out of an ordinary picture and making it a catalogue picture.
add_library(quenda_hairimport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/HairCutout.cpp ${CMAKE_CURRENT_LIST_DIR}/HairCutout.h
  ${CMAKE_CURRENT_LIST_DIR}/HairCatalogueImage.cpp ${CMAKE_CURRENT_LIST_DIR}/HairCatalogueImage.h
)
target_include_directories(quenda_hairimport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quenda_hairimport PUBLIC quenda_imaging_core)
set_target_properties(quenda_hairimport PROPERTIES AUTOMOC OFF)
