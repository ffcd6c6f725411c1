list(APPEND MIREL_CORE_SOURCES
  print/PrintLayout.cpp
  print/PainterTarget.cpp
)
list(APPEND MIREL_WIDGET_SOURCES
  print/frmMirelPrintOptions.cpp
  print/frmPrintPreview.cpp
  print/PrintCommands.cpp
)
