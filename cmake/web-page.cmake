# SPDX-License-Identifier: GPL-3.0-or-later
# The magazine as one web page: tarbelo.html at the top of the build directory, with the module,
# script, style and font inline. Made by Node from the files under web/.
find_program(TARBELO_NODE NAMES node nodejs)
if(NOT TARBELO_NODE)
  message(STATUS "Node not found: the web page (target page) is not built")
  return()
endif()

file(GLOB tarbelo_page_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/web/*.js ${PROJECT_SOURCE_DIR}/web/*.html ${PROJECT_SOURCE_DIR}/web/*.css)
set(tarbelo_page ${CMAKE_BINARY_DIR}/tarbelo.html)
add_custom_command(
  OUTPUT ${tarbelo_page}
  COMMAND ${TARBELO_NODE} ${PROJECT_SOURCE_DIR}/tools/web/make-page.mjs
          --wasm $<TARGET_FILE:tarbelo_wasm> --out ${tarbelo_page}
  DEPENDS tarbelo_wasm ${tarbelo_page_sources} ${PROJECT_SOURCE_DIR}/web/font/cp437-8x16.b64
          ${PROJECT_SOURCE_DIR}/tools/web/make-page.mjs
  COMMENT "Writing the one-file web page tarbelo.html"
  VERBATIM)
add_custom_target(page ALL DEPENDS ${tarbelo_page})
