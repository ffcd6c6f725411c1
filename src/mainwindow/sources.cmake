list(APPEND MIREL_WIDGET_SOURCES
  mainwindow/frmMirel.cpp
  mainwindow/frmMirelLayout.cpp
  mainwindow/MenuLayout.cpp
  mainwindow/QtUserDialogs.cpp
)
