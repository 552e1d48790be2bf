# Installing and the Debian package.
#
#   cmake --install out/release --prefix /usr/local   # bin/tarbelo, share/man/man1/tarbelo.1.gz
#   cd out/release && cpack -G DEB                     # tarbelo_<version>-1_<arch>.deb

include(GNUInstallDirs)

install(TARGETS tarbelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page is installed compressed, as Debian packages ship theirs; -n leaves the file's
# name and time out of the header, so the same page always gives the same bytes. Without gzip
# the page goes in as it is, which man reads just as well.
set(TARBELO_MANUAL_SOURCE ${PROJECT_SOURCE_DIR}/doc/tarbelo.1)
find_program(TARBELO_GZIP gzip)
if(TARBELO_GZIP)
  set(TARBELO_MANUAL ${PROJECT_BINARY_DIR}/tarbelo.1.gz)
  add_custom_command(
    OUTPUT ${TARBELO_MANUAL}
    COMMAND ${CMAKE_COMMAND} -E copy ${TARBELO_MANUAL_SOURCE} ${PROJECT_BINARY_DIR}/tarbelo.1
    COMMAND ${TARBELO_GZIP} -9nf ${PROJECT_BINARY_DIR}/tarbelo.1
    DEPENDS ${TARBELO_MANUAL_SOURCE}
    COMMENT "Compressing the manual page"
    VERBATIM)
  add_custom_target(tarbelo_manual ALL DEPENDS ${TARBELO_MANUAL})
else()
  set(TARBELO_MANUAL ${TARBELO_MANUAL_SOURCE})
endif()
install(FILES ${TARBELO_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# ---- The Debian package: cpack -G DEB in the build tree.
set(TARBELO_MAINTAINER "Tarbelo Orbenatila developers <tarbelo@localhost>"
    CACHE STRING "Maintainer field of the Debian package: name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarbelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarbelo Orbenatila")
set(CPACK_PACKAGE_CONTACT ${TARBELO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Spanish-language anarchist electronic magazine, issue 1, for the terminal")
# Debian wants binaries stripped; the symbols stay in the build tree's copy.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_PACKAGE_NAME tarbelo)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TARBELO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary above this as the synopsis line, indents the rest and turns the empty
# line into " .". It keeps the lines as they are; double quotes and semicolons would not survive.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tarbelo Orbenatila, Revista Electrónica Anarquista, issue Nº 1, shown
exactly as it looked on an 80x25 PC colour text screen: a block-letter
title, a framed menu, four chapters of framed pages turned with the
function keys (Editorial, Derechos y humanos, Encuentro Anarquista en
México, Nunca más) and a box of acknowledgements, in red on black, in
any terminal.

The text is in Spanish. With its output redirected, the program writes a
plain-text transcript of the issue instead of drawing it.")
# The program is linked statically (see CMakeLists.txt): it needs no shared library, so the
# package depends on nothing; scripts/check-release makes sure the binary stays that way.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
# The printer echo (Ctrl+P) hands the text to lp.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
# The architecture is the one dpkg --print-architecture names, CPack's default on Debian.

include(CPack)
