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
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(korvi_${name} STATIC ${sources})
  target_include_directories(korvi_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(korvi_${name} PUBLIC ${ARGN})
  set_target_properties(korvi_${name} PROPERTIES AUTOMOC ON)
  korvi_warnings(korvi_${name})
  korvi_pch(korvi_${name})
endfunction()

# Top-level source folders of the product. Each links the platform layer.
# The main window and a few modules are shared by several folders (their
# members are written where the subsystem that specifies them lives), so the
# folders call each other: korvi_product links them all as one group.
function(korvi_add_source_folders)
  set(libs "")
  foreach(folder IN LISTS ARGN)
    korvi_library(${folder} ${PROJECT_SOURCE_DIR}/${folder} korvi_platform)
    if(TARGET korvi_${folder})
      list(APPEND libs korvi_${folder})
    endif()
  endforeach()
  add_library(korvi_product INTERFACE)
  if(libs)
    list(JOIN libs "," group)
    target_link_libraries(korvi_product INTERFACE "$<LINK_GROUP:RESCAN,${group}>")
  endif()
  target_link_libraries(korvi_product INTERFACE korvi_platform)
endfunction()

# A program <name> from <folder>/main.cpp, linked with the platform layer and
# every product library; it lands in build/bin with the data files.
# Each program carries a version block with the project's version.
function(korvi_program name folder)
  set(KORVI_VERSION_PROGRAM ${name})
  math(EXPR KORVI_VERSION_MS "${PROJECT_VERSION_MAJOR} * 65536 + 0${PROJECT_VERSION_MINOR}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR KORVI_VERSION_LS "0${PROJECT_VERSION_PATCH} * 65536 + 0${PROJECT_VERSION_TWEAK}" OUTPUT_FORMAT HEXADECIMAL)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionBlock.cpp.in ${CMAKE_BINARY_DIR}/versionblocks/${name}.cpp @ONLY)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/${folder}/main.cpp ${CMAKE_BINARY_DIR}/versionblocks/${name}.cpp)
  target_link_libraries(${name} PRIVATE korvi_product)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  korvi_warnings(${name})
  if(TARGET korvi_artwork)
    add_dependencies(${name} korvi_artwork)
  endif()
endfunction()
