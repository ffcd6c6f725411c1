list(APPEND MIREL_WIDGET_SOURCES
  mainwindow/frmMirel.cpp
  mainwindow/frmMirelBrowse.cpp
  mainwindow/frmMirelLayout.cpp
  mainwindow/frmMirelDocument.cpp
  mainwindow/frmMirelFiles.cpp
  mainwindow/QtUserDialogs.cpp
)
