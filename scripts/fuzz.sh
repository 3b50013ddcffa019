#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: Clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one in turn, starting from its
# seed corpus in tests/fuzz/corpus/<target>/, for FUZZ_SECONDS seconds
# (default 60). A crash, a sanitizer finding or a broken property fails the
# run; the input that caused it is left in build/fuzz/findings/.
# Usage: scripts/fuzz.sh [TARGET...]   (default: all of them)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}

scripts/install-deps.sh clang libclang-rt-14-dev cmake ninja-build
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=()
  for corpus in tests/fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi

findings=build/fuzz/findings
mkdir -p "$findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  echo "== $target for ${seconds}s"
  # New inputs go to a scratch corpus; the seed corpus in the repository is
  # only read.
  scratch=$(mktemp -d)
  status=0
  "build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$scratch" "tests/fuzz/corpus/$target" \
    >"build/fuzz/$target.log" 2>&1 || status=$?
  rm -rf "$scratch"
  grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "build/fuzz/$target.log" | tail -2 || true
  if [ "$status" -ne 0 ]; then
    tail -40 "build/fuzz/$target.log"
    echo "fuzz: $target found a failure (input in $findings/)" >&2
    exit 1
  fi
done
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each, no findings"
