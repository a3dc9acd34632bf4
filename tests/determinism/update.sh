#!/usr/bin/env bash
# Rewrites tests/determinism/hashes.json for this machine's kind from the runs of a built tree: for a change that
# means to alter play (commit the file with it, saying why). Usage: tests/determinism/update.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/debug}"
cmake --build "${build}" --target inkderby
INKDERBY_UPDATE_HASHES=1 ctest --test-dir "${build}" -R '^Determinism\.' --output-on-failure
git --no-pager diff --stat -- tests/determinism/hashes.json
