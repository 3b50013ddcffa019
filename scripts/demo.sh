#!/usr/bin/env bash
# Builds the launcher, vestropa-config and the sample variant program, then
# runs the launcher on the bundled sample product tree: one start that
# succeeds and each of the three failures, with what was printed and the exit
# status; last, vestropa-config explains the failing start.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

scripts/install-deps.sh g++ cmake ninja-build
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/demo --target VESTROPA vestropa-config vestropa_variant_program >/dev/null

# A copy of the sample tree: Files/ holds the configuration, Programs/ is
# the working directory with the variant programs.
demo=$(mktemp -d /tmp/vestropa-demo.XXXXXX)
trap 'rm -rf "$demo"' EXIT
cp -r samples/product/. "$demo/"
mkdir -p "$demo/Programs/Bin"
cp build/demo/launcher/VESTROPA "$demo/Programs/Bin/"
tool="$source_dir/build/demo/config_tool/vestropa-config"
cp build/demo/samples/variant/vestropa_variant_program "$demo/Programs/Bin/VESTROPA_SQLSERVER.EXE"
cd "$demo/Programs/Bin"

# Runs PROGRAM shown as NAME, indents everything printed (the variant
# program's report included: the pipe stays open until it ends) and shows
# the status.
shown() {
  local name=$1 program=$2
  shift 2
  printf '\n$ %s' "$name"
  printf ' %q' "$@"
  printf '\n'
  set +e
  "$program" "$@" | awk '{ print "    " $0 }'
  local status=${PIPESTATUS[0]}
  set -e
  printf '  -> exit status %s\n' "$status"
}
launch() { shown VESTROPA ./VESTROPA "$@"; }

cat <<INTRO
Sample product tree in $demo:
  Files/kalverion.ini          DB_SYSTEM record enciphered: MSSQL
  Files/oracle/kalverion.ini   DB_SYSTEM record enciphered: ORACLE
  Programs/Bin/                the working directory: VESTROPA and VESTROPA_SQLSERVER.EXE

1. Argument 2 is no kalverion.ini, so ../../Files/kalverion.ini is used; it
   names MSSQL, which starts VESTROPA_SQLSERVER.EXE with the same arguments:
INTRO
launch -user other.ini "two words" last

echo
echo "2. Fewer than three arguments:"
launch -user demo

echo
echo "3. A configuration file that does not exist (the message has no line feed):"
launch -user missing/kalverion.ini third

echo
echo "4. ORACLE names VESTROPA_ORACLE.EXE, which is not in the working directory:"
launch -user ../../Files/oracle/kalverion.ini third

echo
echo "5. vestropa-config explains that failure step by step, and ends with the same status:"
shown vestropa-config "$tool" explain -user ../../Files/oracle/kalverion.ini third

echo
echo "Sources: launcher/ (the launcher), config_tool/ (vestropa-config), samples/variant/ (the sample variant program)."
cd "$source_dir"
