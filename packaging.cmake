# Installing the program where a Linux desktop looks for it, and the Debian
# package made from that (cpack -G DEB; CONTRIBUTING.md, "Install and package").

install(TARGETS prevodnik_teplot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound plugin, where the program looks for it (ui/sound/CMakeLists.txt).
install(TARGETS prevodnik_sound LIBRARY DESTINATION ${PREVODNIK_PLUGIN_DIR})
install(FILES resources/prevodnik-teplot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/io.github.prevodnik_teplot.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icon at the hicolor theme's sizes, and drawn to scale.
foreach(size 32 48 64 128 256)
  install(FILES resources/icons/prevodnik-teplot-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME prevodnik-teplot.png)
endforeach()
install(FILES resources/icons/prevodnik-teplot.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page and the changelog, compressed as Debian has them: gzip -9
# without a name or time stamp, so that the same sources give the same bytes.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/prevodnik-teplot)
foreach(doc prevodnik-teplot.1 changelog)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/docs/${doc}.gz
                     COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/${doc} > ${PROJECT_BINARY_DIR}/docs/${doc}.gz
                     DEPENDS ${PROJECT_SOURCE_DIR}/docs/${doc} VERBATIM)
  list(APPEND compressed_docs ${PROJECT_BINARY_DIR}/docs/${doc}.gz)
endforeach()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/docs)
add_custom_target(prevodnik_docs ALL DEPENDS ${compressed_docs})
install(FILES ${PROJECT_BINARY_DIR}/docs/prevodnik-teplot.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/docs/changelog.gz docs/copyright DESTINATION ${doc_dir})

set(CPACK_PACKAGE_NAME prevodnik-teplot)
set(CPACK_PACKAGE_VENDOR "Převodník teplot")
set(CPACK_PACKAGE_CONTACT "Převodník teplot <prevodnik-teplot@users.noreply.github.com>")
# A summary line, then the long description: lines of at most 80 characters,
# one text with line breaks (not a CMake list, whose semicolons would show).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "temperature converter with a Czech user interface
Pick the scale of the temperature you know (kelvin, degrees Celsius or
degrees Fahrenheit), type its value and read it at once in the other two
scales, with two decimals and the decimal separator of your regional
settings. A value below absolute zero is answered with a message. The
converter stands in front of a black window that fills the screen, and a
spoken Czech commentary explains the program.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${CPACK_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# Without their symbols; the debug information stays in the build tree.
set(CPACK_STRIP_FILES ON)
# The libraries the program and its sound plugin link come from
# dpkg-shlibdeps; the packages it loads at run time are listed once, in
# tools/packages/run, which tools/install-deps installs too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A package list of tools/packages/ as a Debian field: its names, comma-separated.
function(debian_field_from_list list field)
  set(path ${PROJECT_SOURCE_DIR}/tools/packages/${list})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(STRINGS ${path} lines REGEX "^[^#]")
  string(JOIN " " packages ${lines})
  string(STRIP "${packages}" packages)
  string(REGEX REPLACE " +" ", " packages "${packages}")
  set(${field} "${packages}" PARENT_SCOPE)
endfunction()
debian_field_from_list(run CPACK_DEBIAN_PACKAGE_DEPENDS)
# What it runs better with (Qt's Wayland platform), in tools/packages/recommends.
debian_field_from_list(recommends CPACK_DEBIAN_PACKAGE_RECOMMENDS)
include(CPack)
