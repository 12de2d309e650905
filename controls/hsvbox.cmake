# The HSV colour picker: its picture (Qt-free, on the colour core's integer
# HSV model) and the widget.
target_sources(quenda_controls_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HsvBoxModel.cpp ${CMAKE_CURRENT_LIST_DIR}/HsvBoxModel.h
)
target_sources(quenda_controls PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/THSVBox.cpp ${CMAKE_CURRENT_LIST_DIR}/THSVBox.h
)
