#!/usr/bin/env bash
# The tree's C++ in the layout of .clang-format (Debian 12's clang-format 14).
#   scripts/format.sh           rewrites every tracked source that differs
#   scripts/format.sh --check   changes nothing; lists what differs and fails if anything does
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
case "${1:-}" in
  "") clang-format -i "${files[@]}" ;;
  --check) clang-format --dry-run --Werror "${files[@]}" ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
