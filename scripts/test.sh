#!/usr/bin/env bash
# Builds everything and runs every test: the release build (with the
# benchmarks, each run briefly so they keep working) and the sanitizer
# build, the linters, and each fuzz target for a minute. Installs what is
# missing first. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

for preset in default asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "== benchmarks, briefly (their figures mean nothing here: see README)"
build/default/bench/vestropa_cipher_bench --benchmark_min_time=0.01 --benchmark_repetitions=1 >/dev/null
build/default/bench/vestropa_lookup_bench --benchmark_min_time=0.01 >/dev/null

echo "== lint"
scripts/lint.sh

echo "== fuzz"
scripts/fuzz.sh
