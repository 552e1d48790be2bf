# SPDX-License-Identifier: GPL-3.0-or-later
# libvterm, the terminal emulator the end-to-end tests read the program's screen through.
# Defines Vterm_FOUND and the imported target Vterm::vterm.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(PC_VTERM QUIET vterm)
endif()
find_library(Vterm_LIBRARY NAMES vterm HINTS ${PC_VTERM_LIBRARY_DIRS})
find_path(Vterm_INCLUDE_DIR NAMES vterm.h HINTS ${PC_VTERM_INCLUDE_DIRS})
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Vterm REQUIRED_VARS Vterm_LIBRARY Vterm_INCLUDE_DIR)
if(Vterm_FOUND AND NOT TARGET Vterm::vterm)
  add_library(Vterm::vterm UNKNOWN IMPORTED)
  set_target_properties(Vterm::vterm PROPERTIES
    IMPORTED_LOCATION "${Vterm_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Vterm_INCLUDE_DIR}")
endif()
mark_as_advanced(Vterm_LIBRARY Vterm_INCLUDE_DIR)
