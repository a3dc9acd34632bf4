#!/usr/bin/env bash
# Draws the enemies again from their drawing scripts and exports them into assets/enemies/.
# Each tools/enemies/NAME.jsonl is played headless in the enemy-creation mode on the workshop level, and its
# "ExportEnemy NAME --replace" line writes assets/enemies/NAME.json. With names, only those; with none, every script.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target inkderby >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
names=("$@")
if ((${#names[@]} == 0)); then
  for f in tools/enemies/*.jsonl; do names+=("$(basename "$f" .jsonl)"); done
fi
for name in "${names[@]}"; do
  script="tools/enemies/${name}.jsonl"
  [[ -f "$script" ]] || { echo "author-enemies: no drawing script $script" >&2; exit 2; }
  rm -rf "${data:?}"/*
  ./build/release/app/game/inkderby --headless --create-enemy --level levels/workshop.json --assets assets \
    --data-dir "$data" --script "$script" --frames 100000 --seed 1
  echo "author-enemies: assets/enemies/${name}.json"
done
