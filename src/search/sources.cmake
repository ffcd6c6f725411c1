list(APPEND MIREL_CORE_SOURCES
  search/Wildcard.cpp
  search/DirectoryScan.cpp
  search/modFiles.cpp
  search/SearchEngine.cpp
  search/SearchResults.cpp
  search/RegexPattern.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  search/frmSearchPower.cpp
  search/PowerSearchCommands.cpp
)
