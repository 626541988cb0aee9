# A native module keeps its bitmaps in a folder named after it beside its
# file (modules/zeffosmall.so, modules/zeffosmall/<id>.bmp), as a Windows
# module keeps them as resources: the bench finds them by module, not by a
# list of our module names.
include(${PROJECT_SOURCE_DIR}/resources/bitmap_table.cmake)
foreach(_module IN ITEMS zeffosmall zeffoVC)
  string(TOLOWER ${_module} _kind)
  set(_outputs)
  set(_commands)
  foreach(_id IN LISTS BITMAP_IDS_${_kind})
    list(APPEND _outputs ${MODULE_OUTPUT_DIR}/${_module}/${_id}.bmp)
    list(APPEND _commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
         ${BITMAP_DIR}/${_id}.bmp ${MODULE_OUTPUT_DIR}/${_module}/${_id}.bmp)
  endforeach()
  add_custom_command(OUTPUT ${_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MODULE_OUTPUT_DIR}/${_module}
    ${_commands}
    DEPENDS bitmaps ${BITMAP_FILES}
    COMMENT "Bitmaps of ${_module} beside it"
    VERBATIM)
  add_custom_target(${_module}_bitmaps DEPENDS ${_outputs})
  add_dependencies(${_module} ${_module}_bitmaps)
endforeach()
