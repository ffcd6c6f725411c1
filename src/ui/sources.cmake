list(APPEND MIREL_CORE_SOURCES
  ui/UserDialogs.cpp
  ui/ListAbstractions.cpp
  ui/ScriptedDialogs.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  ui/ListAdapters.cpp
  ui/StatusPanels.cpp
)
list(APPEND MIREL_CORE_SOURCES
  ui/DisplayFormat.cpp
  ui/LayoutGeometry.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  ui/SplitterGrip.cpp
  ui/ControlPlacement.cpp
)
list(APPEND MIREL_CORE_SOURCES
  ui/Launcher.cpp
  ui/QtLauncher.cpp
)
list(APPEND MIREL_WIDGET_SOURCES ui/frmCharacterSpecial.cpp)
