#!/bin/sh
# The README is the administrator's first screen and a short way into the
# rest: it stays under 200 lines, and what is longer goes to doc/.
#   check_readme_length.sh README.md
lines=$(wc -l <"$1")
if [ "$lines" -gt 199 ]; then
  echo "$1 has $lines lines: at most 199 (move detail to doc/)"
  exit 1
fi
