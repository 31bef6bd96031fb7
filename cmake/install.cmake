# Installation and the Debian package.
#
# The three programs, the PDF printer and the chart drawing program are
# private executables in libexec/kestravia: a program switch starts the
# sibling found next to the running executable, and so do a PDF printer port
# and KV45 chart's pictures, so they must stay together. KV45 and KV in bin are relative links to the main
# program (an installed tree can be moved as a whole), and so is the manual
# page KV.1. The bash completion is found by the command's name, so KV gets
# a link to the one of KV45.

include(GNUInstallDirs)

set(KV_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/kestravia)
set(KV_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(CODE "set(kv_build_dir \"${CMAKE_BINARY_DIR}\")
  set(kv_relative_dirs \"${CMAKE_INSTALL_BINDIR};${KV_PROGRAM_DIR};${CMAKE_INSTALL_MANDIR}/man1;${KV_COMPLETION_DIR}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/record-new-directories.cmake\")")
install(TARGETS KV45 KV45MOD2 KV45MOD3 kv45-pdfprint kv45-chartdraw RUNTIME DESTINATION ${KV_PROGRAM_DIR})

# The links are made in the build tree and installed as links.
set(KV_LINK_DIR ${CMAKE_BINARY_DIR}/install-links)
file(RELATIVE_PATH KV_BIN_TO_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/kestravia/KV45)
file(MAKE_DIRECTORY ${KV_LINK_DIR}/bin ${KV_LINK_DIR}/man1 ${KV_LINK_DIR}/completions)
foreach(name KV45 KV)
  file(CREATE_LINK ${KV_BIN_TO_PROGRAM} ${KV_LINK_DIR}/bin/${name} SYMBOLIC)
endforeach()
file(CREATE_LINK KV45.1 ${KV_LINK_DIR}/man1/KV.1 SYMBOLIC)
file(CREATE_LINK KV45 ${KV_LINK_DIR}/completions/KV SYMBOLIC)
install(FILES ${KV_LINK_DIR}/bin/KV45 ${KV_LINK_DIR}/bin/KV DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/KV45.1 ${KV_LINK_DIR}/man1/KV.1
        ${CMAKE_SOURCE_DIR}/doc/kv45-pdfprint.1 ${CMAKE_SOURCE_DIR}/doc/kv45-chartdraw.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/completion/KV45.bash DESTINATION ${KV_COMPLETION_DIR}
        RENAME KV45)
install(FILES ${KV_LINK_DIR}/completions/KV DESTINATION ${KV_COMPLETION_DIR})

# Removes what the last install from this build tree put in place.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DDIRECTORIES=${CMAKE_BINARY_DIR}/install_directories.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
