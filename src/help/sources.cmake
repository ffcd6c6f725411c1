list(APPEND MIREL_CORE_SOURCES
  help/HelpPage.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  help/HelpCommands.cpp
)
