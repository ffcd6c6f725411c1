list(APPEND MIREL_CORE_SOURCES
  tools/modString.cpp
)
list(APPEND MIREL_CORE_SOURCES tools/LineTools.cpp)
list(APPEND MIREL_CORE_SOURCES
  tools/ToolsLogic.cpp
  tools/modHtmlFunctions.cpp
)
list(APPEND MIREL_WIDGET_SOURCES tools/ToolsCommands.cpp)
list(APPEND MIREL_CORE_SOURCES tools/FormatTools.cpp)
list(APPEND MIREL_WIDGET_SOURCES
  tools/TextToolRunner.cpp
  tools/FormatCommands.cpp
  tools/InsertCommands.cpp
)
