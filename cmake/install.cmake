# Installation and the Debian package.
#
# The three programs are private executables in libexec/kestravia: a program
# switch starts the sibling found next to the running executable, so they
# must stay together. KV45 and KV in bin are relative links to the main
# program (an installed tree can be moved as a whole), and so is the manual
# page KV.1.

include(GNUInstallDirs)

set(KV_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/kestravia)
install(TARGETS KV45 KV45MOD2 KV45MOD3 RUNTIME DESTINATION ${KV_PROGRAM_DIR})

# The links are made in the build tree and installed as links.
set(KV_LINK_DIR ${CMAKE_BINARY_DIR}/install-links)
file(RELATIVE_PATH KV_BIN_TO_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/kestravia/KV45)
file(MAKE_DIRECTORY ${KV_LINK_DIR}/bin ${KV_LINK_DIR}/man1)
foreach(name KV45 KV)
  file(CREATE_LINK ${KV_BIN_TO_PROGRAM} ${KV_LINK_DIR}/bin/${name} SYMBOLIC)
endforeach()
file(CREATE_LINK KV45.1 ${KV_LINK_DIR}/man1/KV.1 SYMBOLIC)
install(FILES ${KV_LINK_DIR}/bin/KV45 ${KV_LINK_DIR}/bin/KV DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/KV45.1 ${KV_LINK_DIR}/man1/KV.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Removes what the last install from this build tree put in place.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestravia)
set(CPACK_PACKAGE_VENDOR Kestravia)
set(KV_PACKAGE_CONTACT "Kestravia maintainers <kestravia@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${KV_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "text-mode biorhythm charts, daily forecasts and compatibility comparisons")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestravia shows the physical, emotional and intellectual biorhythm cycles\n"
    "of a person day by day on an 80x25 colour text screen or on a printer,\n"
    "writes daily forecasts, compares two persons and keeps a small name\n"
    "database in the current directory. Start it with KV or KV45.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PDF printer's font of choice, with every code page 437 glyph.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package takes the one (unnamed) install component by name, so that
# making it writes a manifest of its own and leaves install_manifest.txt, the
# record of `make install` that `make uninstall` reads, alone.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)
