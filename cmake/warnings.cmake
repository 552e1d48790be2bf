# SPDX-License-Identifier: GPL-3.0-or-later
# The project's warning flags, in one list: the native build and the WebAssembly build use it.
set(TARBELO_WARNING_FLAGS
    -Wall -Wextra -Wpedantic
    -Wshadow -Wconversion -Wsign-conversion)
