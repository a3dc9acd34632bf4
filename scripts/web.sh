#!/usr/bin/env bash
# The game for the browser: WebAssembly built with Debian's emscripten into build/web/.
#   scripts/web.sh            installs what is missing, builds the libraries once, builds the page
#   scripts/web.sh --serve    ... then serves build/web on http://127.0.0.1:8080 (PORT=N to change)
#   scripts/web.sh --test     ... then plays level 1 in headless Chromium (tests/web)
# (`serve` and `test` work as well, without the dashes.)
# Debian's emscripten cannot fetch its ports, so SDL2 and Bullet are built from Debian's source packages into
# ${XDG_CACHE_HOME:-$HOME/.cache}/inkderby-web, one folder per package version and build flags. A folder that
# is missing or was left half-built is built again; nothing else is ever trusted to be there.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$(pwd)

mode=build
case "${1:-}" in
  "") ;;
  --serve | serve) mode=serve ;;
  --test | test) mode=test ;;
  *) echo "usage: scripts/web.sh [--serve|--test]" >&2; exit 2 ;;
esac

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)

# The headers the game shares with the native build (JSON, command line, stb, the font) come from there.
./scripts/setup.sh

packages=(emscripten dpkg-dev)
[[ "${mode}" == test ]] && packages+=(chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "web: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# apt-get source needs a deb-src entry for the archive the machine already installs from.
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "web: adding deb-src entries beside the deb ones"
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/inkderby-deb-src.sources >/dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/inkderby-deb-src.list >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
fi

# emscripten's JavaScript optimiser needs acorn, which Debian keeps where only Debian's own node looks.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:${NODE_PATH}}
jobs=${JOBS:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/inkderby-web
emcc_version=$(dpkg-query -W -f='${Version}' emscripten)
mkdir -p "${cache}"

# Every library is built as Release (-O3); a change to the build functions below, to the package or to
# emscripten gives new cache folders. Configure checks link at -O0, which keeps them quick.

# source_version PACKAGE: the version apt-get source would fetch.
source_version() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}

# build_cached NAME PACKAGE BUILD_FUNCTION: runs BUILD_FUNCTION SRC PREFIX once per version and flags.
build_cached() {
  local name=$1 package=$2 build=$3 version key prefix work
  version=$(source_version "${package}")
  key=$(printf '%s\n' "${version}" "${emcc_version}" "$(declare -f "${build}")" | sha1sum | cut -c1-12)
  prefix="${cache}/${name}-${version}-${key}"
  if [[ -f "${prefix}/.complete" ]]; then
    echo "${prefix}"
    return
  fi
  echo "web: building ${name} ${version} for WebAssembly (once, into ${prefix})" >&2
  rm -rf "${prefix}"
  work=$(mktemp -d "${cache}/work-${name}.XXXXXX")
  (cd "${work}" && apt-get source -qq "${package}=${version}" >/dev/null 2>&1 || apt-get source -q "${package}=${version}" >&2)
  local src
  src=$(find "${work}" -mindepth 1 -maxdepth 1 -type d | head -1)
  if ! "${build}" "${src}" "${prefix}" "${work}/build" >"${work}/build.log" 2>&1; then
    tail -40 "${work}/build.log" >&2
    echo "web: building ${name} failed; the whole log is ${work}/build.log" >&2
    rm -rf "${prefix}"
    return 1
  fi
  touch "${prefix}/.complete"
  rm -rf "${work}"
  echo "${prefix}"
}

# SDL2: video (the canvas), events and touch, audio, timers and joysticks; no threads, no shared library.
build_sdl() {
  local src=$1 prefix=$2 build=$3
  emcmake cmake -S "${src}" -B "${build}" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="${prefix}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
    -DSDL_HIDAPI=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  cmake --build "${build}" -j "${jobs}"
  cmake --install "${build}"
}

# Bullet: only the three libraries the physics layer links (collision, dynamics, linear maths), single precision.
build_bullet() {
  local src=$1 prefix=$2 build=$3
  emcmake cmake -S "${src}" -B "${build}" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
  cmake --build "${build}" -j "${jobs}" --target BulletDynamics BulletCollision LinearMath
  mkdir -p "${prefix}/lib" "${prefix}/include/bullet"
  cp "${build}"/src/BulletDynamics/libBulletDynamics.a "${build}"/src/BulletCollision/libBulletCollision.a \
    "${build}"/src/LinearMath/libLinearMath.a "${prefix}/lib/"
  (cd "${src}/src" && find . -name '*.h' -exec cp --parents {} "${prefix}/include/bullet/" \;)
}

sdl_prefix=$(build_cached sdl2 libsdl2 build_sdl)
bullet_prefix=$(build_cached bullet bullet build_bullet)
echo "web: SDL2 in ${sdl_prefix}"
echo "web: Bullet in ${bullet_prefix}"

# The game: the engine, the game and the host as on the desktop, with the browser's main loop (app/web).
build=build/web-cmake
page=build/web
emcmake cmake -S . -B "${build}" -G Ninja -DCMAKE_BUILD_TYPE=Release -DINKDERBY_WEB=ON \
  -DINKDERBY_TESTS=OFF -DINKDERBY_BENCH=OFF -DINKDERBY_WEB_SDL2="${sdl_prefix}" \
  -DINKDERBY_WEB_BULLET="${bullet_prefix}" -DINKDERBY_WEB_PAGE="${root}/${page}" >/dev/null
cmake --build "${build}" -j "${jobs}" --target inkderby_web
echo "web: the page is in ${page}/"

case "${mode}" in
  serve)
    port=${PORT:-8080}
    echo "web: serving on http://127.0.0.1:${port}/ (Ctrl+C stops)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "${page}" "${port}"
    ;;
  test)
    # The browser test compares the page's runs with the native game's headless runs of the same input.
    native=${INKDERBY_NATIVE:-}
    if [[ -z "${native}" ]]; then
      for preset in debug release; do
        if [[ -x build/${preset}/app/game/inkderby ]]; then native=build/${preset}/app/game/inkderby; break; fi
      done
    fi
    if [[ -z "${native}" ]]; then
      cmake --preset release >/dev/null
      cmake --build --preset release -j "${jobs}" --target inkderby
      native=build/release/app/game/inkderby
    fi
    (cd tests/web && npm ci --no-audit --no-fund --silent)
    INKDERBY_NATIVE="$(realpath "${native}")" INKDERBY_PAGE="${root}/${page}" node tests/web/play.test.mjs
    ;;
esac
