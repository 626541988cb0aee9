# The release package an aircraft developer installs (Windows build only):
#   cmake --build --preset windows --target package
# writes build/windows/zeffo-panel-<version>.zip. The version is the
# project's, as in the modules' version resource and gauge-bench --version.
# CRLF: the guide is read on Windows, in any editor.
configure_file(${PROJECT_SOURCE_DIR}/package/INSTALL.txt ${CMAKE_BINARY_DIR}/package/INSTALL.txt @ONLY NEWLINE_STYLE CRLF)

install(TARGETS zeffosmall zeffoVC LIBRARY DESTINATION panel RUNTIME DESTINATION panel)
# The sample configuration without the bench's stand-in gauges (the places
# they fill are the simulator's own instruments, as its comment says), with
# the panel picture its main window names, which the build draws.
file(READ ${PROJECT_SOURCE_DIR}/aircraft/zeffo/panel/panel.cfg _sample)
string(REGEX REPLACE "gauge[0-9]+=standin![^\n]*\n" "" _sample "${_sample}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package/panel.cfg CONTENT "${_sample}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/aircraft/zeffo/panel/panel.cfg)
install(FILES ${CMAKE_BINARY_DIR}/package/panel.cfg ${PANEL_PICTURE} DESTINATION panel)
install(FILES ${PROJECT_SOURCE_DIR}/aircraft/zeffo/Quillfen/sounds/outofoil.wav
              ${PROJECT_SOURCE_DIR}/aircraft/zeffo/Quillfen/sounds/lightswitch.wav
        DESTINATION Quillfen/sounds)
install(DIRECTORY DESTINATION Quillfen/marlowen)
install(FILES ${CMAKE_BINARY_DIR}/package/INSTALL.txt DESTINATION .)
# The bench, to check and draw a panel before starting the simulator, with
# the fonts it draws with (their licences allow shipping them alongside).
install(TARGETS gauge-bench RUNTIME DESTINATION tools)
install(FILES ${BENCH_FONT_FILES} ${BENCH_FONT_DIR}/DSEG-LICENSE.txt ${BENCH_FONT_DIR}/DejaVu-LICENSE.txt
        DESTINATION tools/fonts)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zeffo-panel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME zeffo-panel-${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
# Only what is installed above; the test programs install nothing.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
