# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the magazine's core as one WebAssembly module, out/wasm/tarbelo.wasm, with Debian's
# clang and lld against Debian's wasi-libc and libc++ for wasm32 (sysroot /usr):
#   cmake -S . -B out/wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32.cmake && cmake --build out/wasm
# The module is a library (a reactor): the page calls _initialize once, then the exports.
set(CMAKE_SYSTEM_NAME WASI)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})  # Platform/WASI.cmake
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

# Debian's default clang, or else the newest versioned one installed (Debian 12 has clang-14,
# Debian 13 clang-19); its major version names the wasm32 libc++ and runtime packages it needs
# (libc++-N-dev-wasm32, libc++abi-N-dev-wasm32, libclang-rt-N-dev-wasm32, lld-N).
find_program(TARBELO_WASM_CLANG NAMES clang clang-21 clang-20 clang-19 clang-18 clang-17 clang-16
                                      clang-15 clang-14 REQUIRED)
execute_process(COMMAND ${TARBELO_WASM_CLANG} -dumpversion OUTPUT_VARIABLE tarbelo_clang_version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "^[0-9]+" tarbelo_clang_major "${tarbelo_clang_version}")
find_program(TARBELO_WASM_CLANGXX NAMES clang++-${tarbelo_clang_major} clang++ REQUIRED)
set(CMAKE_C_COMPILER ${TARBELO_WASM_CLANG})
set(CMAKE_CXX_COMPILER ${TARBELO_WASM_CLANGXX})
if(NOT EXISTS /usr/lib/llvm-${tarbelo_clang_major}/lib/wasm32-wasi/libc++.a
   AND NOT EXISTS /usr/lib/llvm-${tarbelo_clang_major}/lib/wasm32-wasip1/libc++.a)
  message(FATAL_ERROR "No libc++ for wasm32 matches clang ${tarbelo_clang_version}: install "
          "libc++-${tarbelo_clang_major}-dev-wasm32, libc++abi-${tarbelo_clang_major}-dev-wasm32, "
          "libclang-rt-${tarbelo_clang_major}-dev-wasm32, lld-${tarbelo_clang_major} and wasi-libc")
endif()
# wasi-libc's directory names the target: wasm32-wasi, or wasm32-wasip1 where only that is left.
if(EXISTS /usr/lib/wasm32-wasi OR NOT EXISTS /usr/lib/wasm32-wasip1)
  set(tarbelo_wasm_target wasm32-wasi)
else()
  set(tarbelo_wasm_target wasm32-wasip1)
endif()
set(CMAKE_C_COMPILER_TARGET ${tarbelo_wasm_target})
set(CMAKE_CXX_COMPILER_TARGET ${tarbelo_wasm_target})
set(CMAKE_SYSROOT /usr)

# Headers and libraries come from the wasm32 sysroot only, programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/lib/${tarbelo_wasm_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The compiler checks link a program; a static library needs no entry point.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Small first: no exceptions or run-time type information, optimised for size across the whole
# module at link time (-flto; the library's inline templates shrink with the code that uses
# them), unused code dropped. The module never exits, so static objects need no destructors
# and no atexit list.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti -fno-c++-static-destructors -flto")
set(CMAKE_C_FLAGS_INIT "-flto")
# clang's -Oz in place of CMake's -Os (a cache entry, which the compiler's defaults leave alone).
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "Flags of the size-optimised build")
set(CMAKE_C_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "Flags of the size-optimised build")
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")

set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-flto -mexec-model=reactor -Wl,--strip-all -Wl,--gc-sections -Wl,--no-entry")
