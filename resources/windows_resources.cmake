# The Windows resources of both modules: every bitmap of the bitmap table
# under its id in Dutch (Netherlands), and the version resource. The bitmaps
# are those the artwork generator draws into BITMAP_DIR (target `bitmaps`,
# resources/CMakeLists.txt); the resource compiler embeds them.

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/version.rc.in)

# Ids per module, in table order.
include(${CMAKE_CURRENT_LIST_DIR}/bitmap_table.cmake)
set(WINDOWS_BITMAP_IDS_zeffosmall ${BITMAP_IDS_zeffosmall})
set(WINDOWS_BITMAP_IDS_zeffoVC ${BITMAP_IDS_zeffovc})

configure_file(${CMAKE_CURRENT_LIST_DIR}/version.rc.in ${CMAKE_BINARY_DIR}/resources/version.rc @ONLY)

# One resource script of bitmaps per module.
foreach(_module IN ITEMS zeffosmall zeffoVC)
  set(_rc "// Generated from resources/bitmap_table.h.\n")
  string(APPEND _rc "LANGUAGE 0x13, 0x01 // LANG_DUTCH, SUBLANG_DUTCH: 0x0413\n")
  set(_files)
  foreach(_id IN LISTS WINDOWS_BITMAP_IDS_${_module})
    string(APPEND _rc "${_id} BITMAP \"${BITMAP_DIR}/${_id}.bmp\"\n")
    list(APPEND _files ${BITMAP_DIR}/${_id}.bmp)
  endforeach()
  set(_out ${CMAKE_BINARY_DIR}/resources/${_module}_bitmaps.rc)
  file(CONFIGURE OUTPUT ${_out} CONTENT "${_rc}")
  set_source_files_properties(${_out} PROPERTIES OBJECT_DEPENDS "${_files}")
  target_sources(${_module} PRIVATE ${_out} ${CMAKE_BINARY_DIR}/resources/version.rc)
  add_dependencies(${_module} bitmaps)
endforeach()
