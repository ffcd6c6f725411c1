list(APPEND MIREL_CORE_SOURCES
  scrap/modClipBoard.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  scrap/frmClipboard.cpp
  scrap/ScrapCommands.cpp
)
