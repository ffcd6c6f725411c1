# Checks that every #include in src/ respects the floors the code is built on:
#   cmake -DSOURCE_DIR=<src> [-DWIDGETS_INCLUDE_DIR=<QtWidgets headers>] -P CheckIncludeFloors.cmake
#
# Floors, lowest first: ui; app; search and tools; browse, document, contents, scrap, print and help;
# mainwindow; src/main.cpp stands above everything.
#
# A core file is a .cpp listed in MIREL_CORE_SOURCES, a header whose .cpp is, or a header of its
# own that does not pull in Qt Widgets. Every other file is a widget file (windows, command sets,
# panes, adapters). The rules:
#   (a) a core file includes only core files of its own floor or lower floors;
#   (b) a widget file includes core files of any folder but mainwindow/, widget files of its own
#       folder, the shared widget helpers of ui/ and app/ and the text area (document/TextArea.h,
#       which the main window hands to every subsystem) - never another subsystem's widgets;
#   (c) only src/mainwindow/ and src/main.cpp include mainwindow/;
#   (d) two folders on the same floor never include each other.
# Every offending include is printed as "file: include" with the rule; any offence fails the run.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "Give the src directory to check as -DSOURCE_DIR=...")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(floor_ui 1)
set(floor_app 2)
set(floor_search 3)
set(floor_tools 3)
set(floor_browse 4)
set(floor_document 4)
set(floor_contents 4)
set(floor_scrap 4)
set(floor_print 4)
set(floor_help 4)
set(floor_mainwindow 5)
set(floor_main.cpp 6)

# The same lists the build uses: each folder's sources.cmake only appends to them.
set(MIREL_CORE_SOURCES)
set(MIREL_WIDGET_SOURCES)
foreach(subsystem ui app search tools browse document contents scrap print help mainwindow)
  include("${SOURCE_DIR}/${subsystem}/sources.cmake" OPTIONAL)
endforeach()

function(relative_to_src out path)
  if(IS_ABSOLUTE "${path}")
    file(RELATIVE_PATH path "${SOURCE_DIR}" "${path}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

set(core_sources)
foreach(path IN LISTS MIREL_CORE_SOURCES)
  relative_to_src(path "${path}")
  list(APPEND core_sources "${path}")
endforeach()
set(widget_sources)
foreach(path IN LISTS MIREL_WIDGET_SOURCES)
  relative_to_src(path "${path}")
  list(APPEND widget_sources "${path}")
endforeach()

# True when the file includes a Qt Widgets header (<QWidget>, <QtWidgets/QWidget>, ...).
function(includes_qt_widgets out file)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT WIDGETS_INCLUDE_DIR)
    return()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<[^>]+>")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" header "${line}")
    string(REGEX REPLACE "^QtWidgets/" "" header "${header}")
    if(NOT header MATCHES "/" AND EXISTS "${WIDGETS_INCLUDE_DIR}/${header}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# kind: core or widget, for a path relative to src/.
function(classify out file)
  if(file IN_LIST core_sources)
    set(${out} core PARENT_SCOPE)
    return()
  endif()
  if(file IN_LIST widget_sources)
    set(${out} widget PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "\\.[^./]*$" "" stem "${file}")
  foreach(extension cpp cc cxx)
    if("${stem}.${extension}" IN_LIST core_sources)
      set(${out} core PARENT_SCOPE)
      return()
    endif()
    if("${stem}.${extension}" IN_LIST widget_sources)
      set(${out} widget PARENT_SCOPE)
      return()
    endif()
  endforeach()
  includes_qt_widgets(widgets "${file}")
  if(widgets)
    set(${out} widget PARENT_SCOPE)
  else()
    set(${out} core PARENT_SCOPE)
  endif()
endfunction()

# folder: the subsystem folder, or main.cpp for the program itself.
function(folder_of out file)
  if(file MATCHES "/")
    string(REGEX REPLACE "/.*" "" folder "${file}")
  else()
    set(folder "${file}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES false
  "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.cc" "${SOURCE_DIR}/*.cxx")
list(SORT files)

set(offences)
set(folder_edges)  # "from>to" for includes between two folders of one floor
foreach(file IN LISTS files)
  folder_of(folder "${file}")
  if(NOT DEFINED floor_${folder})
    continue()  # not a subsystem folder: nothing to check
  endif()
  set(floor ${floor_${folder}})
  classify(kind "${file}")
  get_filename_component(file_dir "${file}" DIRECTORY)

  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" include "${line}")
    # Quoted includes look beside the file first, then from src/ (the include directory).
    set(target)
    if(file_dir AND EXISTS "${SOURCE_DIR}/${file_dir}/${include}"
       AND NOT IS_DIRECTORY "${SOURCE_DIR}/${file_dir}/${include}")
      get_filename_component(target "${SOURCE_DIR}/${file_dir}/${include}" ABSOLUTE)
    elseif(EXISTS "${SOURCE_DIR}/${include}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${include}")
      get_filename_component(target "${SOURCE_DIR}/${include}" ABSOLUTE)
    endif()
    if(NOT target)
      continue()  # generated or outside src/
    endif()
    file(RELATIVE_PATH target "${SOURCE_DIR}" "${target}")
    if(target STREQUAL file)
      continue()
    endif()
    folder_of(target_folder "${target}")
    if(NOT DEFINED floor_${target_folder})
      continue()
    endif()
    set(target_floor ${floor_${target_folder}})
    classify(target_kind "${target}")
    set(where "src/${file}: ${include}")

    if(folder STREQUAL "main.cpp")
      continue()  # the program may include anything
    endif()

    if(target_folder STREQUAL "mainwindow" AND NOT folder STREQUAL "mainwindow")
      list(APPEND offences "${where} -- (c) only src/mainwindow/ and src/main.cpp include mainwindow/")
    elseif(kind STREQUAL "core")
      if(target_floor GREATER floor)
        list(APPEND offences
          "${where} -- (a) core file on floor ${floor} includes ${target_folder}/ on floor ${target_floor}")
      elseif(target_kind STREQUAL "widget")
        list(APPEND offences "${where} -- (a) core file includes a widget file")
      endif()
    elseif(NOT folder STREQUAL "mainwindow")
      # A widget file outside the main window.
      # The text area is every subsystem's: the main window hands it out to all of them.
      if(target_kind STREQUAL "widget" AND NOT target_folder STREQUAL folder
         AND NOT target_folder STREQUAL "ui" AND NOT target_folder STREQUAL "app"
         AND NOT include STREQUAL "document/TextArea.h")
        list(APPEND offences
          "${where} -- (b) widget file includes a widget file of another subsystem (${target_folder}/)")
      endif()
    endif()

    if(NOT target_folder STREQUAL folder AND target_floor EQUAL floor)
      list(APPEND folder_edges "${folder}>${target_folder}")
      list(APPEND folder_edge_includes_${folder}_${target_folder} "${where}")
    endif()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES folder_edges)
foreach(edge IN LISTS folder_edges)
  string(REPLACE ">" ";" pair "${edge}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if("${to}>${from}" IN_LIST folder_edges)
    foreach(where IN LISTS folder_edge_includes_${from}_${to})
      list(APPEND offences "${where} -- (d) ${from}/ and ${to}/ share a floor and include each other")
    endforeach()
  endif()
endforeach()

list(LENGTH offences count)
if(count GREATER 0)
  foreach(offence IN LISTS offences)
    message("${offence}")
  endforeach()
  message(FATAL_ERROR "${count} include(s) break the floors of src/")
endif()
message(STATUS "Every include in ${SOURCE_DIR} keeps to its floor")
