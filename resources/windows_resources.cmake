# The Windows resources of both modules: every bitmap of the bitmap table
# under its id in Dutch (Netherlands), and the version resource.
#
# The bitmaps are drawn by the artwork generator, a host program: unless
# WINDOWS_BITMAP_DIR names a folder of drawn bitmaps already, a native build of the
# project in the build tree draws them.

set(WINDOWS_BITMAP_DIR "" CACHE PATH "Folder of <id>.bmp files; empty: draw them with a native build")
set(_table ${PROJECT_SOURCE_DIR}/resources/bitmap_table.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_table} ${CMAKE_CURRENT_LIST_DIR}/version.rc.in)

# Ids per module, in table order, from the table's own lines.
file(STRINGS ${_table} _rows REGEX "^ *{Module::[a-z]+, *[0-9]+,")
set(WINDOWS_BITMAP_IDS_zeffosmall)
set(WINDOWS_BITMAP_IDS_zeffoVC)
foreach(_row IN LISTS _rows)
  string(REGEX MATCH "Module::([a-z]+), *([0-9]+)," _ ${_row})
  if(CMAKE_MATCH_1 STREQUAL "zeffosmall")
    list(APPEND WINDOWS_BITMAP_IDS_zeffosmall ${CMAKE_MATCH_2})
  elseif(CMAKE_MATCH_1 STREQUAL "zeffovc")
    list(APPEND WINDOWS_BITMAP_IDS_zeffoVC ${CMAKE_MATCH_2})
  else()
    message(FATAL_ERROR "bitmap_table.h: unknown module in: ${_row}")
  endif()
endforeach()

if(WINDOWS_BITMAP_DIR)
  set(_bitmap_dir ${WINDOWS_BITMAP_DIR})
else()
  set(_bitmap_dir ${CMAKE_BINARY_DIR}/host/resources/bitmaps)
  set(_all_bitmaps)
  foreach(_id IN LISTS WINDOWS_BITMAP_IDS_zeffosmall WINDOWS_BITMAP_IDS_zeffoVC)
    list(APPEND _all_bitmaps ${_bitmap_dir}/${_id}.bmp)
  endforeach()
  list(REMOVE_DUPLICATES _all_bitmaps)
  include(ExternalProject)
  ExternalProject_Add(host_bitmaps
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/host
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target bitmaps
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${_all_bitmaps})
endif()

# One resource script of bitmaps per module.
foreach(_module IN ITEMS zeffosmall zeffoVC)
  set(_rc "// Generated from resources/bitmap_table.h.\n")
  string(APPEND _rc "LANGUAGE 0x13, 0x01 // LANG_DUTCH, SUBLANG_DUTCH: 0x0413\n")
  set(_files)
  foreach(_id IN LISTS WINDOWS_BITMAP_IDS_${_module})
    string(APPEND _rc "${_id} BITMAP \"${_bitmap_dir}/${_id}.bmp\"\n")
    list(APPEND _files ${_bitmap_dir}/${_id}.bmp)
  endforeach()
  set(_out ${CMAKE_BINARY_DIR}/resources/${_module}_bitmaps.rc)
  file(CONFIGURE OUTPUT ${_out} CONTENT "${_rc}" @ONLY)
  set_source_files_properties(${_out} PROPERTIES OBJECT_DEPENDS "${_files}")
  target_sources(${_module} PRIVATE ${_out} ${CMAKE_BINARY_DIR}/resources/version.rc)
  if(TARGET host_bitmaps)
    add_dependencies(${_module} host_bitmaps)
  endif()
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/version.rc.in ${CMAKE_BINARY_DIR}/resources/version.rc @ONLY)
