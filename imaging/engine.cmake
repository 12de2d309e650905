# The engine's components for the windows: picture conversion at the Qt edge,
# the processing and file components, and the photo dialogs.
target_sources(quenda_imaging PRIVATE
  PictureImage.cpp PictureImage.h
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
target_link_libraries(quenda_imaging PUBLIC quenda_colour_core)
