#!/usr/bin/env bash
# Builds everything and runs every test: the release build (with the
# benchmarks, each run briefly so they keep working) and the sanitizer
# build, the Windows builds (the 32-bit executable is built and checked as
# a file, since it cannot run here; the 64-bit tests run under Wine), the
# release packages (scripts/test-package.sh), the linters, and each fuzz
# target for a minute. Installs what is missing first. Exits non-zero on
# any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# The preloader keeps Wine's process starts reliable: without it a start
# fails now and then. locales has the sources of ja_JP.UTF-8, under which
# the Windows tests run a second time with the ANSI code page 932. wixl and
# msitools build the Windows Installer package the windows-x64 stage installs.
scripts/install-deps.sh g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest wine wine64 wine64-preloader locales \
  wixl msitools

for preset in default asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "== benchmarks, briefly (their figures mean nothing here: see doc/benchmarks.md)"
build/default/bench/vestropa_cipher_bench --benchmark_min_time=0.01 --benchmark_repetitions=1 >/dev/null
build/default/bench/vestropa_lookup_bench --benchmark_min_time=0.01 >/dev/null
scripts/bench-tool.sh 2 1 >/dev/null

for preset in windows-x86 windows-x64; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

echo "== windows-x86 (checks of the built files)"
ctest --preset windows-x86

echo "== windows-x64 (under Wine)"
# A private Wine prefix, made afresh in each run: the tests' Wine session
# (tests/windows/wine_session.sh) makes it on its start, where the test
# preset's WINEPREFIX points.
rm -rf build/windows-x64/wine-prefix
ctest --preset windows-x64

echo "== release packages (built twice from clean clones and compared, then tried)"
scripts/test-package.sh

echo "== lint"
scripts/lint.sh

echo "== fuzz"
scripts/fuzz.sh
