list(APPEND MIREL_CORE_SOURCES document/RtfCodec.cpp)
list(APPEND MIREL_CORE_SOURCES
  document/DocumentFile.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  document/PlainAccessible.cpp
  document/PlainEditor.cpp
  document/RichEditor.cpp
  document/TextArea.cpp
  document/DocumentCommands.cpp
  document/EditCommands.cpp
)
list(APPEND MIREL_CORE_SOURCES document/DocumentLogic.cpp)
list(APPEND MIREL_CORE_SOURCES
  document/TextSearch.cpp
  document/FindLogic.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  document/FindCommands.cpp
  document/frmSearch.cpp
)
list(APPEND MIREL_CORE_SOURCES document/ReplaceLogic.cpp)
list(APPEND MIREL_WIDGET_SOURCES document/frmReplace.cpp)
list(APPEND MIREL_CORE_SOURCES document/FontPresets.cpp)
list(APPEND MIREL_WIDGET_SOURCES document/FontCommands.cpp document/frmMirelFonts.cpp)
list(APPEND MIREL_CORE_SOURCES document/RecoveryStore.cpp)
list(APPEND MIREL_WIDGET_SOURCES document/RecoveryCommands.cpp)
list(APPEND MIREL_CORE_SOURCES document/SyntaxLanguage.cpp)
list(APPEND MIREL_WIDGET_SOURCES document/SyntaxColours.cpp)
