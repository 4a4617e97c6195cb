# Installing the program where a Linux desktop looks for it, and the Debian
# package made from that (cpack -G DEB).

install(TARGETS prevodnik_teplot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound plugin, where the program looks for it (ui/sound/CMakeLists.txt).
install(TARGETS prevodnik_sound LIBRARY DESTINATION ${PREVODNIK_PLUGIN_DIR})
install(FILES resources/prevodnik-teplot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/prevodnik-teplot.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES resources/io.github.prevodnik_teplot.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME prevodnik-teplot)
set(CPACK_PACKAGE_VENDOR "Převodník teplot")
set(CPACK_PACKAGE_CONTACT "Převodník teplot <prevodnik-teplot@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Temperature converter with a Czech user interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick the scale of the temperature you know (kelvin, degrees Celsius or degrees Fahrenheit), "
    "type its value and read it at once in the other two scales. A spoken Czech commentary "
    "explains the program.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${CPACK_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the program and its sound plugin link come from
# dpkg-shlibdeps; the packages it loads at run time are listed once, in
# tools/packages/run, which tools/install-deps installs too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(runtime_list ${PROJECT_SOURCE_DIR}/tools/packages/run)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${runtime_list})
file(STRINGS ${runtime_list} runtime_lines REGEX "^[^#]")
string(JOIN " " runtime_packages ${runtime_lines})
string(STRIP "${runtime_packages}" runtime_packages)
string(REGEX REPLACE " +" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${runtime_packages}")
include(CPack)
