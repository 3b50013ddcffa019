#!/usr/bin/env bash
# Times vestropa-config against the launcher on a large kalverion.ini: a file
# of about MB megabytes (default 100) of records the launcher passes over,
# its own record (DATABASE, DB_SYSTEM, MSSQL) last. Runs the launcher,
# `get`, `check`, `show > /dev/null` and `show | head -n 1` RUNS times each
# (default 5), interleaved, and `check` and `show > /dev/null` on a file of
# LINE_FEED_MB megabytes of line feeds alone (default 20: a note on every
# line), and prints each one's median wall time, its ratio to the
# launcher's, its peak resident memory and the goals; for
# `show | head -n 1`, how soon the first line arrives. A command that fails
# is reported, not fatal; BENCH_TIMEOUT (seconds, default 600) ends a run.
# Usage: scripts/bench-tool.sh [MB] [RUNS] [LINE_FEED_MB]
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-100}
runs=${2:-5}
line_feed_megabytes=${3:-20}

# GNU time gives each run's peak resident memory.
scripts/install-deps.sh g++ cmake ninja-build python3 time
# The release build as shipped, no tests.
cmake -S . -B build/bench-tool -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DVESTROPA_STATIC_LAUNCHER=ON >/dev/null
cmake --build build/bench-tool -j2 --target VESTROPA vestropa-config >/dev/null

# The run directory: the launcher, a variant program that does nothing for
# MSSQL, and (written by the helper) kalverion.ini.
run=$(mktemp -d /tmp/vestropa-bench-tool.XXXXXX)
trap 'rm -rf "$run"' EXIT
cp build/bench-tool/launcher/VESTROPA "$run/"
cp /bin/true "$run/VESTROPA_SQLSERVER.EXE"
python3 scripts/bench_tool.py "$megabytes" "$runs" \
  "$(pwd)/build/bench-tool/config_tool/vestropa-config" "$run" "$line_feed_megabytes"
