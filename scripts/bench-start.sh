#!/usr/bin/env bash
# Times the launcher's start: RUNS (default 400) starts of the launcher,
# each starting a statically linked variant program that does nothing,
# paired and alternating with as many direct starts of that program. Prints
# the medians, their ratio and the launcher's peak resident memory.
# Usage: scripts/bench-start.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-400}

scripts/install-deps.sh g++ cmake ninja-build libbenchmark-dev libssl-dev
# The release build as shipped: static launcher, no tests.
cmake -S . -B build/start -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DVESTROPA_STATIC_LAUNCHER=ON -DVESTROPA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build/start -j2 --target VESTROPA vestropa_noop_variant vestropa_start_timer >/dev/null

# The sample product tree: the configuration names MSSQL, so the launcher
# starts VESTROPA_SQLSERVER.EXE from Programs/Bin.
tree=$(mktemp -d /tmp/vestropa-start.XXXXXX)
trap 'rm -rf "$tree"' EXIT
cp -r samples/product/. "$tree/"
mkdir -p "$tree/Programs/Bin"
cp build/start/launcher/VESTROPA "$tree/Programs/Bin/"
cp build/start/bench/vestropa_noop_variant "$tree/Programs/Bin/VESTROPA_SQLSERVER.EXE"
timer=$(pwd)/build/start/bench/vestropa_start_timer
cd "$tree/Programs/Bin"
"$timer" "$runs" ./VESTROPA ./VESTROPA_SQLSERVER.EXE -user other.ini third
