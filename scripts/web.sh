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

# The headers the game shares with the native build (JSON, command line, stb, the font) come from there too.
setup=(--with-web)
[[ "${mode}" == test ]] && setup+=(--with-browser)
./scripts/setup.sh "${setup[@]}"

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

# Every library is built at -O2; a change to the build functions below, to the package or to emscripten
# gives new cache folders.

# source_version PACKAGE: the version apt-get source would fetch.
source_version() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}

# build_cached NAME PACKAGE BUILD_FUNCTION: runs BUILD_FUNCTION SRC PREFIX once per version and flags.
build_cached() {
  local name=$1 package=$2 build=$3 version key prefix work
  version=$(source_version "${package}")
  key=$(printf '%s\n' "${version}" "${emcc_version}" "$(declare -f "${build}" cc_each)" | sha1sum | cut -c1-12)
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

# The build functions run as the condition of an if, where errexit is off: each step checks its own failure.
# Both libraries are compiled straight with emcc, without their CMake: SDL's configure checks each link a
# wasm and cost minutes on a small machine, and the answers are the ones SDL ships for emscripten anyway.
# cc_each OUT FLAGS... -- SOURCES...: compiles each source into OUT, in parallel.
cc_each() {
  local out=$1 flags=()
  shift
  while [[ $1 != -- ]]; do flags+=("$1"); shift; done
  shift
  mkdir -p "${out}" || return
  # Objects are named after their paths: SDL has several SDL_sysjoystick.c and the like. xargs appends the
  # source to the flags; a failed compile fails the whole.
  printf '%s\0' "$@" | OUT=${out} xargs -0 -n 1 -P "${jobs}" bash -c \
    'src=${!#}; emcc "${@:1:$#-1}" -c "${src}" -o "${OUT}/${src//\//_}.o"' cc "${flags[@]}"
}

# SDL2: video (the canvas), events and touch, audio, timers and joysticks; no threads, no shared library.
# The configuration is SDL's own for emscripten (include/SDL_config.h picks SDL_config_emscripten.h); the
# sources are the portable core and the emscripten back ends, dummies where the browser has nothing.
build_sdl() {
  local src=$1 prefix=$2 build=$3
  local s=${src}/src
  local sources=("${s}"/*.c "${s}"/{atomic,audio,cpuinfo,dynapi,events,file,haptic,joystick,libm,locale,misc}/*.c
    "${s}"/{power,render,sensor,stdlib,thread,timer,video}/*.c "${s}"/render/*/*.c "${s}"/video/yuv2rgb/*.c
    "${s}"/hidapi/SDL_hidapi.c "${s}"/audio/{emscripten,disk,dummy}/*.c "${s}"/video/emscripten/*.c
    "${s}"/joystick/emscripten/*.c "${s}"/{power,filesystem,locale,misc}/emscripten/*.c "${s}"/timer/unix/*.c
    "${s}"/loadso/dlopen/*.c "${s}"/thread/generic/*.c "${s}"/{haptic,sensor}/dummy/*.c)
  cc_each "${build}" -O2 -I"${src}/include" -Wno-everything -- "${sources[@]}" || return
  mkdir -p "${prefix}/lib" "${prefix}/include/SDL2" || return
  emar rcs "${prefix}/lib/libSDL2.a" "${build}"/*.o || return
  cp "${src}"/include/*.h "${prefix}/include/SDL2/"
}

# Bullet: only the three libraries the physics layer links (collision, dynamics, linear maths), single
# precision, each from the one-file build Bullet ships for it.
build_bullet() {
  local src=$1 prefix=$2 build=$3
  cc_each "${build}" -O2 -I"${src}/src" -Wno-everything -- \
    "${src}"/src/{btBulletDynamicsAll,btBulletCollisionAll,btLinearMathAll}.cpp || return
  mkdir -p "${prefix}/lib" "${prefix}/include/bullet" || return
  local lib
  for lib in BulletDynamics BulletCollision LinearMath; do
    emar rcs "${prefix}/lib/lib${lib}.a" "${build}"/*bt${lib}All.cpp.o || return
  done
  (cd "${src}/src" && find . -name '*.h' -exec cp --parents {} "${prefix}/include/bullet/" \;)
}

sdl_prefix=$(build_cached sdl2 libsdl2 build_sdl)
bullet_prefix=$(build_cached bullet bullet build_bullet)
echo "web: SDL2 in ${sdl_prefix}"
echo "web: Bullet in ${bullet_prefix}"

# The game: the engine, the game and the host as on the desktop, with the browser's main loop (app/web).
build=build/web-cmake
page=build/web
# A unity build: each batch of sources parses the big headers once, which halves the compile on two cores.
emcmake cmake -S . -B "${build}" -G Ninja -DCMAKE_BUILD_TYPE=Release -DINKDERBY_WEB=ON \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DINKDERBY_TESTS=OFF -DINKDERBY_BENCH=OFF \
  -DINKDERBY_WEB_SDL2="${sdl_prefix}" \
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
