#!/usr/bin/env bash
# Sets up, builds and then plays or tests the game.
#   ./setup.sh play   install what is missing, build, start the game
#   ./setup.sh test   install what is missing, build, run every test
#   ./setup.sh sanitize   the same tests, built with ASan and UBSan, leaks checked
# PORTECA_WERROR=ON in the environment turns compiler warnings into errors.
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config libgtest-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev fonts-ipafont-gothic libmp3lame-dev libpng-dev libjpeg-dev
  libogg-dev libvorbis-dev libasound2-dev libx11-dev xvfb xauth x11-utils python3
  clang libclang-rt-dev)  # the second: clang's sanitizer and libFuzzer runtimes

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {
  local dir=$1; shift
  cmake -S . -B "$dir" ${PORTECA_WERROR:+-DPORTECA_WERROR="$PORTECA_WERROR"} "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

mode=${1:-play}
install_missing
case "$mode" in
  play)
    build build
    cd build/game && exec ../porteca
    ;;
  test)
    build build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
  sanitize)
    build build-sanitize -DPORTECA_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/leak_suppressions.txt" \
      ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 [play|test|sanitize]" >&2
    exit 2
    ;;
esac
