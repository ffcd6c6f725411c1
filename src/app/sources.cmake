list(APPEND MIREL_CORE_SOURCES
  app/ProgramPaths.cpp
  app/modLog.cpp
  app/IniFile.cpp
  app/modConfig.cpp
  app/FormGeometry.cpp
  app/ListFiles.cpp
  app/DefaultFiles.cpp
  app/TextDecoding.cpp
  app/ByteEncoding.cpp
  app/SessionState.cpp
  app/BackgroundJob.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  app/FormPosition.cpp
)
