#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence check on small files: which files count as source, where the line may stand, and
# which licence it must name. Usage: check_licence_test.sh <path of check-licence>
set -euo pipefail

check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

tag='SPDX-License-Identifier: GPL-3.0-or-later'
failures=0

# expect <pass|fail> <file name> <content>: check-licence on that one file.
expect() {
  local verdict="$1" name="$2" content="$3" status=0
  mkdir -p "$(dirname "$name")"
  printf '%b' "$content" >"$name"
  "$check" "$name" >/dev/null 2>&1 || status=$?
  if { [ "$verdict" = pass ] && [ "$status" -ne 0 ]; } ||
     { [ "$verdict" = fail ] && [ "$status" -ne 1 ]; }; then
    echo "FAILED: $name should $verdict, check-licence ended with $status" >&2
    failures=$((failures + 1))
  fi
  rm -f "$name"
}

expect pass src/a.cpp "// $tag\nint a;\n"
expect fail src/a.hpp "#pragma once\nint a;\n"
expect fail src/CMakeLists.txt "add_library(a a.cpp)\n"
expect fail cmake/rules.cmake "# licence: GPL\n"
expect pass scripts/run "#!/bin/sh\n# $tag\necho\n"
expect fail scripts/run "#!/bin/sh\necho\n"
expect fail fuzz/run.sh "echo\n"
expect pass web/page.html.in "<!DOCTYPE html>\n<!-- $tag -->\n"
expect fail web/page.js "'use strict';\n"
expect fail web/style.css "body {}\n"
expect fail tools/make.py "print()\n"
# The line must stand within the first lines, and name this licence, not another one.
expect fail src/late.cpp "\n\n\n\n\n// $tag\n"
expect fail src/other.cpp "// SPDX-License-Identifier: GPL-2.0-only\n"
expect fail src/other.hpp "// SPDX-License-Identifier: GPL-3.0-only\n"
# Data and documents keep their own notices.
expect pass doc/notes.txt "no header here\n"
expect pass doc/picture.svg "<svg/>\n"
expect pass README.md "# Title\n"

# Several files at once: one without the line fails them all, and is named.
printf '// %s\n' "$tag" >good.cpp
printf 'int b;\n' >bad.cpp
if output="$("$check" good.cpp bad.cpp 2>&1)"; then
  echo "FAILED: a file without the line passed among others" >&2
  failures=$((failures + 1))
elif ! grep -qx '  bad.cpp' <<<"$output" || grep -q 'good.cpp' <<<"$output"; then
  echo "FAILED: the report does not name just bad.cpp:"$'\n'"$output" >&2
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "check-licence behaves"
