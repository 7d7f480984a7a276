# Checks the layer order of src/ without building anything.
#   cmake -DSRC=<src dir> -DLAYERS=a,b,c -P check_includes.cmake     (LAYERS bottom first)
# Fails on: a src/ folder in no layer; a quoted include of a later layer's header; a
# CMakeLists.txt below src/ that links one of our libraries or sets LINK_INTERFACE_MULTIPLICITY
# (the order lives only in QM_LAYERS, and src/CMakeLists.txt alone links the layers).
if(NOT SRC OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DSRC=<src dir> -DLAYERS=a,b,c -P check_includes.cmake")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)
string(REPLACE "," ";" LAYERS "${LAYERS}")
set(i 0)
foreach(l IN LISTS LAYERS)
  set(rank_${l} ${i})
  math(EXPR i "${i}+1")
endforeach()

file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
foreach(d IN LISTS dirs)
  if(IS_DIRECTORY ${SRC}/${d} AND NOT DEFINED rank_${d})
    list(APPEND bad "src/${d}/ is in no layer")
  endif()
endforeach()

# Only quoted includes with a folder count: <tsl/ordered_map.h> and folders that are no layer
# are skipped.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
foreach(f IN LISTS files)
  string(REGEX MATCH "^[^/]+" own "${f}")
  if(NOT DEFINED rank_${own})
    continue()
  endif()
  file(STRINGS ${SRC}/${f} incs REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
  foreach(inc IN LISTS incs)
    string(REGEX MATCH "\"([^/\"]+)/[^\"]*\"" m "${inc}")
    set(to ${CMAKE_MATCH_1})
    if(DEFINED rank_${to} AND rank_${to} GREATER rank_${own})
      list(APPEND bad "src/${f} includes ${m} (${own} is below ${to})")
    endif()
  endforeach()
endforeach()

list(JOIN LAYERS "|" alternatives)
file(GLOB_RECURSE lists ${SRC}/CMakeLists.txt)
foreach(c IN LISTS lists)
  file(READ ${c} text)
  if(text MATCHES "LINK_INTERFACE_MULTIPLICITY")
    list(APPEND bad "${c} sets LINK_INTERFACE_MULTIPLICITY")
  endif()
  # A layer's library linking another layer; an executable may link the top layer.
  if(NOT c STREQUAL "${SRC}/CMakeLists.txt"
     AND text MATCHES "target_link_libraries\\((${alternatives})[ \t\n][^)]*[ \t\n](${alternatives})[ \t\n)]")
    list(APPEND bad "${c} links ${CMAKE_MATCH_1} to ${CMAKE_MATCH_2} (only src/CMakeLists.txt links the layers)")
  endif()
endforeach()

if(bad)
  list(LENGTH bad n)
  list(JOIN bad "\n" out)
  message(FATAL_ERROR "${n} layer faults:\n${out}")
endif()
message(STATUS "layers in order: ${LAYERS}")
