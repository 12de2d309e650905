# The view's components for the windows: the processing and file
# components, and the photo dialogs.
target_sources(quenda_photoview PRIVATE
  TImageProc.cpp TImageProc.h
  TImageIO.cpp TImageIO.h
  ImageDialogFilter.cpp ImageDialogFilter.h
  FileDialogColumns.cpp FileDialogColumns.h
  TOpenImageDialog.cpp TOpenImageDialog.h
  ImagePreviewLoader.cpp ImagePreviewLoader.h
  ExtensionIconProvider.cpp ExtensionIconProvider.h
)
# The processing component's channel and HSV shifts are pixel logic of the
# colour core.
target_link_libraries(quenda_photoview PUBLIC quenda_colour_core)
