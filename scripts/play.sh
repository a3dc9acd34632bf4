#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target inkderby
exec ./build/release/app/game/inkderby --assets assets "$@"
