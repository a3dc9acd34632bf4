#!/usr/bin/env bash
# The difficulty report: plays every level of assets/config.json's LevelPrefabs with the chase pilot (it
# drives at the nearest live enemy) and each drawing of tools/drawings/ over seeds 1 to N, each fight cut
# 90 s after driving begins, then writes the share won, lost and without a result and the median time per
# level into docs/levels.md (between its difficulty markers) and plots them into docs/levels.png.
#   scripts/difficulty.sh [--seeds N] [--drawing FILE]... [--check] [--build release|debug] [--jobs N]
# --seeds: 20 by default. --drawing: these drawings instead (repeatable). --check: writes nothing, and exits 1
# when a level is outside the bounds (the first level won at least 80 % of the time, every level at least
# 10 %, no fight without a result). The release build plays some ten times faster than the debug one.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { sed -n 's/^#   //p' "$0" >&2; exit 2; }
seeds=20 check=0 preset=release jobs=$(nproc)
drawings=()
while (($#)); do
  case "$1" in
    --seeds) (($# > 1)) || usage; seeds=$2; shift 2 ;;
    --drawing) (($# > 1)) || usage; drawings+=("$2"); shift 2 ;;
    --check) check=1; shift ;;
    --build) (($# > 1)) || usage; preset=$2; shift 2 ;;
    --jobs) (($# > 1)) || usage; jobs=$2; shift 2 ;;
    *) usage ;;
  esac
done
# The standard drawing first: the table's columns follow this order.
if ((${#drawings[@]} == 0)); then
  drawings=(tools/drawings/standard.jsonl)
  for f in tools/drawings/*.jsonl; do [[ "$f" == */standard.jsonl ]] || drawings+=("$f"); done
fi
if ((check)); then ./scripts/setup.sh; else ./scripts/setup.sh --with-plot; fi
cmake --preset "${preset}" >/dev/null
cmake --build --preset "${preset}" -j "$(nproc)" --target inkderby inkderby-levels >/dev/null
args=(difficulty --game "build/${preset}/app/game/inkderby" --assets assets --seeds "${seeds}" --jobs "${jobs}")
for d in "${drawings[@]}"; do args+=(--drawing "$d"); done
tool="build/${preset}/app/report/inkderby-levels"
if ((check)); then exec "${tool}" "${args[@]}" --check; fi

data="build/${preset}/difficulty.tsv"
"${tool}" "${args[@]}" --doc docs/levels.md --plot-data "${data}"
fights=$((seeds * ${#drawings[@]}))
gnuplot <<PLOT
set terminal pngcairo size 1000,600 font "DejaVu Sans,12"
set output "docs/levels.png"
set datafile separator "\t"
set title "Chase pilot, ${#drawings[@]} drawings x ${seeds} seeds = ${fights} fights a level, cut at 90 s of driving"
set ylabel "share of the fights (%)"
set y2label "median seconds to the result"
set yrange [0:100]
set y2range [0:*]
set ytics 10 nomirror
set y2tics
set grid ytics
set key below horizontal
set xtics rotate by -30
set offsets 0.3, 0.3, 0, 0
plot "${data}" using 1:3:xtic(2) with linespoints lw 3 pt 7 ps 1.2 lc rgb "#1a9850" title "won", \
     "" using 1:4 with linespoints lw 2 pt 5 lc rgb "#d73027" title "lost", \
     "" using 1:5 with linespoints lw 2 pt 9 lc rgb "#737373" title "no result", \
     "" using 1:6 axes x1y2 with linespoints lw 2 dt 2 pt 4 lc rgb "#2c7bb6" title "median s (right)"
PLOT
echo "difficulty: docs/levels.md, docs/levels.png"
