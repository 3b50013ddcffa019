#!/usr/bin/env bash
# Checks the project's C++ sources: the format (.clang-format), clang-tidy
# (.clang-tidy) and cppcheck. Exits non-zero on any finding.
#   scripts/lint.sh            every C++ file in git
#   scripts/lint.sh FILE...    just these (handy before a commit)
# clang-tidy and cppcheck take the compile commands of the default preset
# (and of the fuzz preset for the fuzz targets); files that no native build
# compiles, such as the Windows platform code, get the format check only.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh clang clang-format clang-tidy cppcheck cmake ninja-build python3 \
  libgtest-dev libbenchmark-dev libssl-dev
cmake --preset default >/dev/null
cmake --preset fuzz >/dev/null

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

# The files of `files` that a compile database ($1) compiles, one a line.
compiled_in() {
  python3 - "$1" "${files[@]}" <<'PY'
import json, os, sys
database = {os.path.realpath(entry["file"]) for entry in json.load(open(sys.argv[1]))}
for name in sys.argv[2:]:
    if os.path.realpath(name) in database:
        print(name)
PY
}

status=0
echo "== clang-format"
clang-format --dry-run -Werror "${files[@]}" || status=1

for preset in default fuzz; do
  database=build/$preset/compile_commands.json
  # The fuzz build compiles the product as well; only the fuzz targets are
  # its own.
  mapfile -t sources < <(compiled_in "$database" | { [ "$preset" = fuzz ] && grep '^tests/fuzz/' || cat; })
  [ ${#sources[@]} -eq 0 ] && continue
  echo "== clang-tidy ($preset build, ${#sources[@]} files)"
  # Headers are checked where they are included (HeaderFilterRegex).
  printf '%s\n' "${sources[@]}" | xargs -P2 -n4 clang-tidy -p "build/$preset" --quiet 2>/dev/null || status=1

  echo "== cppcheck ($preset build, all of it: it takes a second)"
  # Warnings, performance and portability; style is clang-tidy's part.
  # System headers are not analysed; GoogleTest's macros come from
  # cppcheck's own description of the library.
  cppcheck --project="$database" --library=googletest --enable=warning,performance,portability --std=c++20 \
    --error-exitcode=1 --inline-suppr --quiet -j2 --suppress=missingIncludeSystem '--suppress=*:/usr/*' \
    --template='{file}:{line}: {severity}: {message} [{id}]' || status=1
done

[ "$status" -eq 0 ] && echo "lint: clean"
exit "$status"
