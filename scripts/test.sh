#!/usr/bin/env bash
# Installs what is missing, checks the layout, builds every target with warnings as errors, and runs every test:
# the debug build (GCC), then the ASan+UBSan build (clang, with the fuzzers in it), then the browser build
# played in headless Chromium (against the debug build's native run), then a short fixed-budget pass of the
# fuzzers and the soak on the sanitizer build.
# The debug build compiles each game source alone, so a missing include fails there; the sanitizer build
# compiles the same sources again, batched into unity builds (CMakePresets.json) to take less time.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
echo "== format"
./scripts/format.sh --check
jobs=$(nproc)
for preset in debug asan; do
  echo "== ${preset}"
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  # The level proofs replay whole fights frame for frame; under the sanitizers they take minutes on a small
  # machine and reach no code the fight tests and the soak below do not, so they run in the debug pass only.
  exclude=()
  [[ "${preset}" == asan ]] && exclude=(-E '^Levels/')
  ctest --preset "${preset}" -j "${jobs}" "${exclude[@]}"
  echo "== ${preset}: ${SECONDS} s since the start"
done
echo "== web"
./scripts/web.sh --test
echo "== web: ${SECONDS} s since the start"
# Each of the seven fuzzers for 10 s on its corpus, one after another, beside a minute of soak on the sanitizer
# build: both take about a minute.
echo "== fuzz and soak"
./scripts/fuzz.sh --no-build --seconds 10 &
fuzz=$!
soaked=0
build/asan/app/soak/inkderby-soak --seconds 60 --out build/asan/soak || soaked=$?
fuzzed=0
wait "${fuzz}" || fuzzed=$?
echo "== fuzz and soak: ${SECONDS} s since the start"
((soaked == 0 && fuzzed == 0))
