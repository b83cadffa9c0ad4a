#!/bin/bash
# Sets up a fresh Debian 12 machine, builds the game and starts it in a window.
# Any options are passed to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# only the game program: the tests and benchmarks are for ./scripts/test.sh
./scripts/build.sh build --target lanerunner
exec ./build/bin/lanerunner "$@"
