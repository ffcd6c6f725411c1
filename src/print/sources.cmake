list(APPEND MIREL_CORE_SOURCES
  print/PrintLayout.cpp
  print/PainterTarget.cpp
)
