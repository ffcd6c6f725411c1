list(APPEND MIREL_CORE_SOURCES
  tools/modString.cpp
)
list(APPEND MIREL_CORE_SOURCES tools/LineTools.cpp)
