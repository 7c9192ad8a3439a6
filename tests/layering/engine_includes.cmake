# The engine layers must build and be tested without the game: fails, naming
# file:line, on every include of a game folder from an engine folder.
#   cmake -DQM_SOURCE_DIR=<tree> -P engine_includes.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${QM_SOURCE_DIR}")
  message(FATAL_ERROR "QM_SOURCE_DIR is not a folder: '${QM_SOURCE_DIR}'")
endif()
cmake_path(SET root NORMALIZE "${QM_SOURCE_DIR}/")

set(engine_folders common platform client/base client/render client/assets client/net)
set(game_folders core world ui windows effects media translation map3d gm)
list(JOIN game_folders "|" game_alternatives)
set(game_path_regex "^client/(${game_alternatives})/")
# A game folder written without `client/` still names a game header when
# client/<path> is one: an include folder added later would make it resolve.
set(bare_game_regex "^(${game_alternatives})/")

set(sources)
foreach(folder IN LISTS engine_folders)
  file(GLOB_RECURSE found LIST_DIRECTORIES false
    "${root}${folder}/*.h" "${root}${folder}/*.hh" "${root}${folder}/*.hpp" "${root}${folder}/*.hxx"
    "${root}${folder}/*.c" "${root}${folder}/*.cc" "${root}${folder}/*.cpp" "${root}${folder}/*.cxx"
    "${root}${folder}/*.inl" "${root}${folder}/*.ipp" "${root}${folder}/*.tpp")
  list(APPEND sources ${found})
endforeach()
if(NOT sources)
  message(FATAL_ERROR "No engine sources under ${root}: the check would pass on nothing")
endif()

# The path of `file` below the tree, or empty when it lies outside it.
function(tree_relative file out)
  cmake_path(SET normal NORMALIZE "${file}")
  string(LENGTH "${root}" root_length)
  string(SUBSTRING "${normal}" 0 ${root_length} head)
  if(head STREQUAL root)
    string(SUBSTRING "${normal}" ${root_length} -1 rest)
    set(${out} "${rest}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(offences)
foreach(source IN LISTS sources)
  tree_relative("${source}" source_rel)
  get_filename_component(source_dir "${source}" DIRECTORY)
  # One list element per line: `;`, `\` and square brackets would split or
  # join elements, and no include path holds them.
  file(READ "${source}" text)
  string(REGEX REPLACE "[][;]" "_" text "${text}")
  string(REPLACE "\\" "_" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(delimiter "${CMAKE_MATCH_1}")
    set(included "${CMAKE_MATCH_2}")
    # Where the compiler may find it: beside the includer for the quoted form,
    # then the project root, the one include folder of every target.
    set(candidates "${root}${included}")
    if(delimiter STREQUAL "\"")
      list(PREPEND candidates "${source_dir}/${included}")
    endif()
    set(target "")
    foreach(candidate IN LISTS candidates)
      if(EXISTS "${candidate}")
        tree_relative("${candidate}" target)
        break()
      endif()
    endforeach()
    cmake_path(SET written NORMALIZE "${included}")
    if(target MATCHES "${game_path_regex}" OR written MATCHES "${game_path_regex}")
      set(resolved "${target}")
    elseif(written MATCHES "${bare_game_regex}" AND EXISTS "${root}client/${written}")
      set(resolved "client/${written}")
    else()
      continue()
    endif()
    set(offence "${source_rel}:${line_number}: includes ${included}")
    if(resolved AND NOT resolved STREQUAL included)
      string(APPEND offence " (${resolved})")
    endif()
    list(APPEND offences "${offence}")
  endforeach()
endforeach()

list(LENGTH sources scanned)
if(offences)
  list(LENGTH offences count)
  list(JOIN offences "\n  " listed)
  message(FATAL_ERROR "${count} include(s) of a game layer from an engine layer:\n  ${listed}")
endif()
message(STATUS "${scanned} engine files include no game layer")
