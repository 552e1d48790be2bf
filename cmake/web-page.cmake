# SPDX-License-Identifier: GPL-3.0-or-later
# The magazine as one web page: tarbelo.html at the top of the build directory, with the module,
# script, style and font inline. binaryen's wasm-opt shrinks the module first; Node runs esbuild
# (from node_modules, see package-lock.json) to bundle web/page.js and what it imports.
find_program(TARBELO_NODE NAMES node nodejs)
find_program(TARBELO_WASM_OPT NAMES wasm-opt)
set(tarbelo_page_missing "")
if(NOT TARBELO_NODE)
  list(APPEND tarbelo_page_missing "Node (Debian package nodejs)")
endif()
if(NOT TARBELO_WASM_OPT)
  list(APPEND tarbelo_page_missing "wasm-opt (Debian package binaryen)")
endif()
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/node_modules/esbuild/package.json)
  list(APPEND tarbelo_page_missing "esbuild (run `npm ci` in ${PROJECT_SOURCE_DIR})")
endif()

# Without its tools the page cannot be made: say so when configuring, and again, as an error,
# when the page is asked for.
if(tarbelo_page_missing)
  list(JOIN tarbelo_page_missing ", " tarbelo_page_missing_text)
  message(WARNING "The web page (target page) cannot be built: missing ${tarbelo_page_missing_text}")
  add_custom_target(page
    COMMAND ${CMAKE_COMMAND} -E echo
            "The web page cannot be built: missing ${tarbelo_page_missing_text}"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()

# The linker puts the module's data above its first KiB (--global-base 1024) and nothing
# addresses memory below it: wasm-opt may fold offsets into that range.
set(tarbelo_small_wasm ${CMAKE_BINARY_DIR}/tarbelo.opt.wasm)
add_custom_command(
  OUTPUT ${tarbelo_small_wasm}
  COMMAND ${TARBELO_WASM_OPT} -Oz --low-memory-unused --strip-debug --strip-producers
          $<TARGET_FILE:tarbelo_wasm> -o ${tarbelo_small_wasm}
  DEPENDS tarbelo_wasm
  COMMENT "Shrinking the module with wasm-opt -Oz"
  VERBATIM)

file(GLOB_RECURSE tarbelo_page_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/web/*.js ${PROJECT_SOURCE_DIR}/web/*.html ${PROJECT_SOURCE_DIR}/web/*.css)
set(tarbelo_page ${CMAKE_BINARY_DIR}/tarbelo.html)
add_custom_command(
  OUTPUT ${tarbelo_page}
  COMMAND ${TARBELO_NODE} ${PROJECT_SOURCE_DIR}/tools/web/make-page.mjs
          --wasm ${tarbelo_small_wasm} --out ${tarbelo_page}
  DEPENDS ${tarbelo_small_wasm} ${tarbelo_page_sources} ${PROJECT_SOURCE_DIR}/web/font/cp437-8x16.b64
          ${PROJECT_SOURCE_DIR}/tools/web/make-page.mjs ${PROJECT_SOURCE_DIR}/package-lock.json
  COMMENT "Writing the one-file web page tarbelo.html"
  VERBATIM)
add_custom_target(page ALL DEPENDS ${tarbelo_page})
