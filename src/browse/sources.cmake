list(APPEND MIREL_CORE_SOURCES
  browse/BrowserLogic.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  browse/DirectoryList.cpp
  browse/FileListBox.cpp
)
list(APPEND MIREL_CORE_SOURCES
  browse/PathLists.cpp
  browse/FolderTree.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  browse/frmBrowseFolders.cpp
  browse/frmSetupPathList.cpp
  browse/BrowserPane.cpp
  browse/FileCommands.cpp
)
list(APPEND MIREL_CORE_SOURCES
  browse/modMyFileUtils.cpp
)
