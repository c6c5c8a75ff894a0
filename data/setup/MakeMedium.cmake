cmake_minimum_required(VERSION 3.25)
# Writes the installable medium: the setup program and its helper, the
# package description, the licence, and the programs with their data files
# as the build laid them out.
#   cmake -DBIN=<build/bin> -DOUT=<build/medium> -DDATA=<data/setup> -DVERSION=<x.y> -P MakeMedium.cmake

foreach(var BIN OUT DATA VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeMedium.cmake: ${var} is not set")
  endif()
endforeach()

# The programs of the product, and files of the build that are no part of it.
set(programs korvo viewer manuo)
set(left_out instavo bindax snapshot)
foreach(program IN LISTS programs instavo bindax)
  if(NOT EXISTS "${BIN}/${program}")
    message(FATAL_ERROR "MakeMedium.cmake: ${BIN}/${program} is missing; build first")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

file(READ "${DATA}/header.ini" header)
string(REPLACE "@VERSION@" "${VERSION}" header "${header}")
string(REPLACE "\n" "\r\n" header "${header}")
set(ini "${header}<files>\r\n")

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${BIN}" "${BIN}/*")
list(SORT files)
foreach(name IN LISTS files)
  get_filename_component(base "${name}" NAME)
  get_filename_component(folder "${name}" DIRECTORY)
  if(folder STREQUAL "" AND base IN_LIST left_out)
    continue()
  endif()
  get_filename_component(target "${OUT}/${name}" DIRECTORY)
  file(COPY "${BIN}/${name}" DESTINATION "${target}")
  string(APPEND ini " [file]\r\n  Name=${name}\r\n")
  if(NOT folder STREQUAL "")
    string(REPLACE "/" "\\" sub "${folder}")
    string(APPEND ini "  DestinationName=${base}\r\n  DestinationPath=*appdir*\\${sub}\r\n")
  endif()
  string(APPEND ini " [/file]\r\n")
endforeach()
string(APPEND ini "</files>\r\n")

file(WRITE "${OUT}/setup.ini" "${ini}")
file(COPY "${DATA}/eula.txt" DESTINATION "${OUT}")
file(COPY "${BIN}/instavo" "${BIN}/bindax" DESTINATION "${OUT}")
message(STATUS "Medium written to ${OUT}")
