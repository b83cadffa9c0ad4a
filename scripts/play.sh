#!/bin/bash
# Sets up a fresh Debian 12 machine, builds the game and starts it in a window.
# Any options are passed to the game (try --help, or --start-scene editor).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh build
exec ./build/bin/lanerunner "$@"
