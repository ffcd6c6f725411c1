list(APPEND MIREL_CORE_SOURCES
  contents/modAutoContents.cpp
  contents/ContentsModel.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  contents/ContentsPane.cpp
)
