#!/bin/sh
# Resident memory of the game on its start screen beside a bare GL window's, on the same display and driver.
# usage: bench/memory/measure-rss.sh [BUILD_DIR] [SECONDS]   (default build/release, 5 s before each reading)
# Uses DISPLAY when set, else starts Xvfb on a free display for the run. Prints each program's RSS in MB and the
# game's over the bare windows' (the goal is at most 1.2). The bare window is read twice: clearing only, and
# drawing one triangle, since a software renderer (llvmpipe) starts its shader compiler, some 25 MB, only on
# the first draw with a shader, which no program that draws anything avoids.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
wait_s=${2:-5}
game=$build/app/game/inkderby
bare=$build/bench/memory/bench_bare_window
for exe in "$game" "$bare"; do
  [ -x "$exe" ] || { echo "measure-rss: $exe is not built" >&2; exit 2; }
done

xvfb=
if [ -z "${DISPLAY:-}" ]; then
  n=90
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1080x1920x24 >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:$n
  sleep 1
fi
data=$(mktemp -d)
trap '[ -n "$xvfb" ] && kill $xvfb; rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Runs the command, reads its VmRSS after the wait, then asks it to close (SDL turns SIGTERM into a quit).
rss() {
  "$@" >/dev/null 2>&1 &
  pid=$!
  sleep "$wait_s"
  kb=$(awk '/^VmRSS/ {print $2}' /proc/$pid/status)
  kill -TERM $pid
  wait $pid || true
  echo $((kb / 1024))
}

ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
bare0=$(rss "$bare" --msaa 0)
bare4=$(rss "$bare" --msaa 4)
draw0=$(rss "$bare" --msaa 0 --draw 1)
draw4=$(rss "$bare" --msaa 4 --draw 1)
game0=$(rss "$game" --assets "$root/assets" --data-dir "$data/a")
game4=$(rss "$game" --assets "$root/assets" --data-dir "$data/b" --msaa 4)
echo "bare window, clearing, no multisampling:      $bare0 MB"
echo "bare window, clearing, 4x multisampling:      $bare4 MB"
echo "bare window, one triangle, no multisampling:  $draw0 MB"
echo "bare window, one triangle, 4x multisampling:  $draw4 MB"
echo "game, start screen, default multisampling:    $game0 MB  ($(ratio $game0 $bare0) x clearing, $(ratio $game0 $draw0) x one triangle, without multisampling)"
echo "game, start screen, --msaa 4:                 $game4 MB  ($(ratio $game4 $bare4) x clearing, $(ratio $game4 $draw4) x one triangle, with 4x)"
