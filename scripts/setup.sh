#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the windowed game need,
# only when some are missing, so a second call costs nothing.
#   scripts/setup.sh [--with-display-tools] [--with-web] [--with-browser] [--with-plot]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libsdl2-dev libepoxy-dev libimgui-dev
  nlohmann-json3-dev libsqlite3-dev libstb-dev fonts-dejavu-core
  libcli11-dev
)
for option in "$@"; do
  case "${option}" in
    # What the windowed smoke checks use: a virtual display, input injection, screenshots.
    --with-display-tools) packages+=(xvfb xdotool x11-apps imagemagick) ;;
    # The browser build (scripts/web.sh): the compiler, and apt-get source for SDL2's and Bullet's sources.
    --with-web) packages+=(emscripten dpkg-dev) ;;
    # The browser the web test drives.
    --with-browser) packages+=(chromium) ;;
    # The difficulty report's plot (scripts/difficulty.sh).
    --with-plot) packages+=(gnuplot-nox) ;;
    *) echo "usage: scripts/setup.sh [--with-display-tools] [--with-web] [--with-browser] [--with-plot]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
