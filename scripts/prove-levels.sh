#!/usr/bin/env bash
# Searches and writes the level proofs: for each level of assets/config.json's LevelPrefabs (or only those
# named, by path or by name: levels/level3.json or level3), a script that wins it and one that loses it at
# seed 1, played by the release build with the drawings of tools/drawings/ (and tools/drawings/more/) and a few
# pilot plans; written as tests/scenario/levels/NAME.{win,lose}.jsonl, which the level proofs play.
#   scripts/prove-levels.sh [LEVEL...]
# A win the player's weapon made is kept over one the enemies gave away. A level without a win or a loss
# keeps its old files, is named, and the command exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target inkderby inkderby-levels >/dev/null
# The simplest first: the search keeps the first of equal proofs.
drawings=(--drawing tools/drawings/standard.jsonl)
for f in tools/drawings/*.jsonl tools/drawings/more/*.jsonl; do
  [[ "$f" == */standard.jsonl ]] || drawings+=(--drawing "$f")
done
exec build/release/app/report/inkderby-levels prove --game build/release/app/game/inkderby --assets assets \
  --out tests/scenario/levels "${drawings[@]}" "$@"
