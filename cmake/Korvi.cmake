# Helpers shared by every folder of the project.

# Common warnings for all our targets.
function(korvi_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Headers that nearly every file includes; precompiled once per target.
set(KORVI_PCH_HEADERS
  <QString> <QByteArray> <QList> <QHash> <QRect>
  <vector> <memory> <string> <cstdint> <algorithm> <functional>)

function(korvi_pch target)
  target_precompile_headers(${target} PRIVATE ${KORVI_PCH_HEADERS})
endfunction()

# A library target named korvi_<name> from every .cpp in <dir>, except main.cpp
# (program entry points are built by programs/). Does nothing for a folder
# without sources yet. Extra arguments are the libraries it links publicly.
function(korvi_library name dir)
  korvi_layer(${name} FOLDERS ${dir} LINKS ${ARGN})
endfunction()

# A library target named korvi_<name> from every .cpp (except main.cpp) in
# the FOLDERS, linking the LINKS publicly.
function(korvi_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;LINKS")
  set(sources "")
  foreach(dir IN LISTS arg_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(korvi_${name} STATIC ${sources})
  target_include_directories(korvi_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(korvi_${name} PUBLIC ${arg_LINKS})
  set_target_properties(korvi_${name} PROPERTIES AUTOMOC ON)
  korvi_warnings(korvi_${name})
  korvi_pch(korvi_${name})
endfunction()

# The product's libraries, each linking only the layers below it:
#   korvi_core      the album document: items, the album file, undo, paths,
#                   structured files, registry and special folders; no windows
#   korvi_gfx       surfaces, compositing, icons
#   korvi_controls  the own controls
#   korvi_show      the photo display, the album show and the page view, as
#                   the editor and the viewer open them; what each program
#                   adds (edits, recording, menus) it answers through the
#                   show's hosts
#   korvi_windows   the editor's windows. The main window is one class whose
#                   members are written in the folder of the subsystem they
#                   belong to, so these folders call each other and make one
#                   library; each keeps its folder.
#   korvi_viewer, korvi_manual, korvi_setup  the other programs; the viewer
#                   links the show without the editor
# What the document procedures ask of the windows (redrawing, a skin, a
# message) goes through small interfaces that the windows fill in.
# korvi_product links every library, for the tests and tools.
function(korvi_add_source_folders)
  set(root ${PROJECT_SOURCE_DIR})
  korvi_library(core ${root}/core korvi_platform_sys korvi_platform_gdi korvi_platform_registry)
  korvi_library(gfx ${root}/gfx korvi_core korvi_platform)
  korvi_library(controls ${root}/controls korvi_gfx)
  korvi_layer(show FOLDERS ${root}/display ${root}/show LINKS korvi_controls)
  set(windows shell library showedit editing photoedit import)
  list(TRANSFORM windows PREPEND ${root}/)
  korvi_layer(windows FOLDERS ${windows} LINKS korvi_show)
  korvi_library(viewer ${root}/viewer korvi_show)
  korvi_library(manual ${root}/manual korvi_gfx)
  korvi_library(setup ${root}/setup korvi_gfx)
  add_library(korvi_product INTERFACE)
  target_link_libraries(korvi_product INTERFACE korvi_viewer korvi_manual korvi_setup korvi_windows)
endfunction()

# A program <name> from <folder>/main.cpp, linked with the library korvi_<lib>
# and the layers below it; it lands in build/bin with the data files.
# Each program carries a version block with the project's version.
function(korvi_program name folder lib)
  set(KORVI_VERSION_PROGRAM ${name})
  math(EXPR KORVI_VERSION_MS "${PROJECT_VERSION_MAJOR} * 65536 + 0${PROJECT_VERSION_MINOR}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR KORVI_VERSION_LS "0${PROJECT_VERSION_PATCH} * 65536 + 0${PROJECT_VERSION_TWEAK}" OUTPUT_FORMAT HEXADECIMAL)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionBlock.cpp.in ${CMAKE_BINARY_DIR}/versionblocks/${name}.cpp @ONLY)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/${folder}/main.cpp ${CMAKE_BINARY_DIR}/versionblocks/${name}.cpp)
  target_link_libraries(${name} PRIVATE korvi_${lib})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  korvi_warnings(${name})
  if(TARGET korvi_artwork)
    add_dependencies(${name} korvi_artwork)
  endif()
endfunction()
