#!/bin/bash
# Configures and builds one build folder: scripts/build.sh [DIR] [--target NAME] [extra cmake options...]
# (without --target it builds everything: the game, the tests and the benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
target=()
if [ "${1:-}" = "--target" ]; then
  target=(--target "$2")
  shift 2
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# sanitized C++ with the JSON and test headers can take over a gigabyte a compiler: keep the
# number of jobs within the memory there is
mem_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
jobs=$(nproc)
by_mem=$(( mem_kb / 1500000 ))
[ "$by_mem" -lt 1 ] && by_mem=1
[ "$by_mem" -lt "$jobs" ] && jobs=$by_mem
cmake --build "$dir" -j"$jobs" "${target[@]}"
