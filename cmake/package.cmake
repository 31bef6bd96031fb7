# The Debian package (make package): CPack's DEB generator, with what Debian
# asks of a binary package added around it. Before the package is made, the
# staged tree gets its compressed manual pages, the copyright file and the
# changelog and the lintian overrides (package-staging.cmake); afterwards the control file gets the
# installed size as dpkg counts it (package-control.cmake).

# The Maintainer field and the changelog's signature: an owner changes it here.
set(KV_PACKAGE_MAINTAINER "The Kestravia developers <developers@kestravia.example>"
    CACHE STRING "The Maintainer field of the Debian package")
set(KV_DEBIAN_REVISION 1)
set(KV_DEBIAN_VERSION ${PROJECT_VERSION}-${KV_DEBIAN_REVISION})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestravia)
set(CPACK_PACKAGE_VENDOR Kestravia)
set(CPACK_PACKAGE_CONTACT ${KV_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KV_DEBIAN_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "text-mode biorhythm charts, daily forecasts and compatibility comparisons")
# One string: CMake would join the items of a list with ";".
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Kestravia shows the physical, emotional and intellectual biorhythm cycles\n"
       "of a person day by day on an 80x25 colour text screen or on a printer,\n"
       "writes daily forecasts, compares two persons and keeps a small name\n"
       "database in the current directory. Start it with KV or KV45.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PDF printer's font of choice, with every code page 437 glyph, and the
# sans-serif face fontconfig gives the chart pictures' text. The libraries of
# both drawing programs (cairo, fontconfig) are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package takes the one (unnamed) install component by name, so that
# making it writes a manifest of its own and leaves install_manifest.txt, the
# record of `make install` that `make uninstall` reads, alone.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")

configure_file(${CMAKE_SOURCE_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
set(CPACK_KV_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog)
set(CPACK_KV_COPYRIGHT ${CMAKE_SOURCE_DIR}/debian/copyright)
set(CPACK_KV_LINTIAN_OVERRIDES ${CMAKE_SOURCE_DIR}/debian/lintian-overrides)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-control.cmake)
include(CPack)
