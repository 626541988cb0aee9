# The two gauge modules. Each folder adds its sources to them.
set(MODULE_OUTPUT_DIR ${CMAKE_BINARY_DIR}/modules)
# The host interface, included by name ("gauge_abi.h") by every module, the
# bench and the tests alike.
set(INTERFACE_DIR ${PROJECT_SOURCE_DIR}/frame/interface)

function(add_gauge_module target)
  add_library(${target} MODULE)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${MODULE_OUTPUT_DIR}
    RUNTIME_OUTPUT_DIRECTORY ${MODULE_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE ${INTERFACE_DIR})
  # No library constructors, no exception tables in a gauge module.
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  if(WIN32)
    # Exactly the two records, by their plain names; every library linked in
    # statically, so the module imports nothing but system DLLs.
    set_target_properties(${target} PROPERTIES SUFFIX ".gau")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/frame/exports.def)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)
  else()
    set_target_properties(${target} PROPERTIES SUFFIX ".so")
    target_link_options(${target} PRIVATE
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/frame/exports.map)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/frame/exports.map)
  endif()
endfunction()

add_gauge_module(zeffosmall)
add_gauge_module(zeffoVC)
# Their own sources by path from the root; a module beside them (the bench's
# stand-in) sees the host interface alone.
target_include_directories(zeffosmall PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(zeffoVC PRIVATE ${PROJECT_SOURCE_DIR})
