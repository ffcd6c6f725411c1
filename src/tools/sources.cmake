list(APPEND MIREL_CORE_SOURCES tools/LineTools.cpp)
