# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the magazine's core as one WebAssembly module, out/wasm/tarbelo.wasm, with Debian's
# clang and lld against Debian's wasi-libc and libc++ for wasm32 (sysroot /usr):
#   cmake -S . -B out/wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32.cmake && cmake --build out/wasm
# The module is a library (a reactor): the page calls _initialize once, then the exports.
set(CMAKE_SYSTEM_NAME WASI)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})  # Platform/WASI.cmake
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(tarbelo_wasm_target wasm32-wasi)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${tarbelo_wasm_target})
set(CMAKE_CXX_COMPILER_TARGET ${tarbelo_wasm_target})
set(CMAKE_SYSROOT /usr)

# Headers and libraries come from the wasm32 sysroot only, programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The compiler checks link a program; a static library needs no entry point.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Small first: no exceptions or run-time type information, size-optimised, unused code dropped.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti")
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")


set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-mexec-model=reactor -Wl,--strip-all -Wl,--gc-sections -Wl,--no-entry")
