#!/usr/bin/env bash
# Installs what is missing, builds the enemy icon tool and draws the icon of every level named in
# assets/config.json's LevelPrefabs: levels/level1.json -> assets/sprites/level1-enemy.png. Extra arguments go
# to the tool (e.g. --size 512); JOBS caps the build's jobs. Needs no display: the tool draws on SDL's
# offscreen driver.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target inkderby-enemyicon
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
tool=./build/release/app/enemyicon/inkderby-enemyicon

prefabs=$(cmake -DCONFIG=assets/config.json -P scripts/LevelPrefabs.cmake)
mapfile -t levels <<<"${prefabs}"
failed=0
for level in "${levels[@]}"; do
  name=$(basename "${level}" .json)
  # Every level is tried, so one without an enemy yet does not hide how the others fare.
  "${tool}" "${level}" --assets assets --out "assets/sprites/${name}-enemy.png" "$@" || failed=1
done
exit "${failed}"
