#!/bin/bash
# Sets up a fresh Debian 12 machine, builds the game twice (plain, and with the address and
# undefined-behaviour sanitizers) and runs every test in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh build
./scripts/build.sh build-asan -DLR_SANITIZE=ON -DLR_WINDOWED=OFF
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
jobs="$(nproc)"
echo "== tests (plain build)"
ctest --test-dir build --output-on-failure -j"$jobs"
echo "== tests (sanitizer build)"
ctest --test-dir build-asan --output-on-failure -j"$jobs"
