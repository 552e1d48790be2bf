# SPDX-License-Identifier: GPL-3.0-or-later
# Installing and the Debian package.
#
#   cmake --install out/release --prefix /usr/local   # bin/tarbelo, share/man/man1/tarbelo.1.gz,
#                                                      # share/doc/tarbelo/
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
# A distribution that packages the program sets its own maintainer; the default is a
# well-formed placeholder.
set(TARBELO_MAINTAINER "Tarbelo Orbenatila developers <tarbelo@example.org>"
    CACHE STRING "Maintainer field of the Debian package: name <address>")
set(TARBELO_DEBIAN_RELEASE 1)

# The documents Debian wants beside every package: the machine-readable copyright and the
# package's changelog, compressed. The changelog's newest entry must name the version being
# built, so a new version cannot be packaged without an entry of its own.
set(TARBELO_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/cmake/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARBELO_DEBIAN_DIR}/changelog.in)
file(STRINGS ${TARBELO_DEBIAN_DIR}/changelog.in TARBELO_CHANGELOG_TOP LIMIT_COUNT 1)
string(REGEX MATCH "^tarbelo \\(([^)]*)\\)" TARBELO_CHANGELOG_TOP "${TARBELO_CHANGELOG_TOP}")
if(NOT CMAKE_MATCH_1 STREQUAL "${PROJECT_VERSION}-${TARBELO_DEBIAN_RELEASE}")
  message(FATAL_ERROR "cmake/debian/changelog.in begins with version '${CMAKE_MATCH_1}': "
                      "add an entry for tarbelo (${PROJECT_VERSION}-${TARBELO_DEBIAN_RELEASE})")
endif()
configure_file(${TARBELO_DEBIAN_DIR}/changelog.in ${PROJECT_BINARY_DIR}/changelog.Debian @ONLY)
if(TARBELO_GZIP)
  set(TARBELO_CHANGELOG ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
  add_custom_command(
    OUTPUT ${TARBELO_CHANGELOG}
    COMMAND ${TARBELO_GZIP} -9nkf ${PROJECT_BINARY_DIR}/changelog.Debian
    DEPENDS ${PROJECT_BINARY_DIR}/changelog.Debian
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
  add_custom_target(tarbelo_changelog ALL DEPENDS ${TARBELO_CHANGELOG})
else()
  set(TARBELO_CHANGELOG ${PROJECT_BINARY_DIR}/changelog.Debian)
endif()
install(FILES ${TARBELO_DEBIAN_DIR}/copyright ${TARBELO_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Where lintian's verdict is wrong for this package, the override gives the reason.
install(FILES ${TARBELO_DEBIAN_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME tarbelo)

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
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TARBELO_DEBIAN_RELEASE})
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
# Depends is worked out from the binary by dpkg-shlibdeps: the C library, the one shared library
# the program uses (see CMakeLists.txt).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The printer echo (Ctrl+P) hands the text to lp.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
# The architecture is the one dpkg --print-architecture names, CPack's default on Debian.

include(CPack)
