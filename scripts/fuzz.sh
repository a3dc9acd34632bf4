#!/usr/bin/env bash
# Builds the libFuzzer harnesses (in the asan preset's build) and runs each for a fixed time on its corpus,
# seeded from the shipped data. A crash, leak, sanitizer report or timeout stops that harness, leaves the input
# under build/asan/fuzz/findings/NAME/ and makes the script exit non-zero once every harness has run.
#   scripts/fuzz.sh [--seconds N] [--no-build] [save|template|script|config|recording|replay|challenge ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=20
build=1
names=()
while (($#)); do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    *) names+=("$1"); shift ;;
  esac
done
((${#names[@]})) || names=(save template script config recording replay challenge)
if ((build)); then
  cmake --preset asan >/dev/null
  cmake --build --preset fuzz -j "${FUZZ_JOBS:-$(nproc)}" >/dev/null
fi
# The inputs of past findings (fuzz/regressions/NAME, named by what they show) run first in every pass.
declare -A seeds=(
  [save]="fuzz/seeds/save"
  [template]="assets/levels assets/enemies assets/templates fuzz/regressions/template"
  [script]="tests/scenario/levels tools/enemies"
  [config]="fuzz/seeds/config fuzz/regressions/config"
  [recording]="fuzz/seeds/recording"
  [replay]="fuzz/seeds/replay"
  [challenge]="fuzz/seeds/challenge"
)
status=0
for name in "${names[@]}"; do
  corpus="build/asan/fuzz/corpus/${name}"
  findings="build/asan/fuzz/findings/${name}"
  log="build/asan/fuzz/logs/${name}.log"
  mkdir -p "${corpus}" "${findings}" "$(dirname "${log}")"
  # shellcheck disable=SC2086
  if build/asan/fuzz/fuzz_"${name}" -max_total_time="${seconds}" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="${findings}/" "${corpus}" ${seeds[${name}]} >"${log}" 2>&1; then
    echo "fuzz ${name}: ${seconds} s, $(grep -oE 'stat::number_of_executed_units: *[0-9]+' "${log}" | grep -oE '[0-9]+$') runs," \
         "$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "${log}" | tail -n 1), corpus $(find "${corpus}" -type f | wc -l) files, no findings"
  else
    status=1
    echo "fuzz ${name}: FINDING (full log: ${log})"
    grep -E -A30 'ERROR: |runtime error|timeout after|Test unit written' "${log}" | head -n 60 || tail -n 40 "${log}"
  fi
done
# A harness that found something ends without its exit handlers, leaving its folder of asset links (and its
# data folder) in the temporary directory; the next harness to start removes such folders, and so does this.
for dir in "${TMPDIR:-/tmp}"/inkderby-fuzz-*; do
  [[ -d "${dir}" ]] || continue
  pid="${dir##*-}"
  [[ "${pid}" =~ ^[0-9]+$ ]] && ! kill -0 "${pid}" 2>/dev/null && rm -rf -- "${dir}"
done
exit "${status}"
