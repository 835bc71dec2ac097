#!/usr/bin/env bash
# Sets up, builds and then plays or tests the game; each command installs
# only what it needs.
#   ./setup.sh play       install what is missing, build the game and its data, start it
#   ./setup.sh test       the same with the test tools, build everything, run every test
#   ./setup.sh sanitize   the same tests, built with ASan and UBSan, leaks checked
# PORTECA_WERROR=ON in the environment turns compiler warnings into errors.
set -euo pipefail
cd "$(dirname "$0")"

# The game and the generator of its pictures and music.
play_packages=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev fonts-ipafont-gothic libmp3lame-dev libpng-dev libjpeg-dev
  libmpg123-dev libasound2-dev libx11-dev)
# The tests, and python3 for the soak's dump checker that they run.
test_packages=("${play_packages[@]}" libgtest-dev python3)

configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" ${PORTECA_WERROR:+-DPORTECA_WERROR="$PORTECA_WERROR"} "$@" >/dev/null
}

mode=${1:-play}
case "$mode" in
  play)
    tools/install-missing "${play_packages[@]}"
    configure build
    cmake --build build -j "$(nproc)" --target porteca porteca_art
    echo "Set up. To play again later: $PWD/build/porteca"
    exec build/porteca
    ;;
  test)
    tools/install-missing "${test_packages[@]}"
    configure build
    cmake --build build -j "$(nproc)"
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
  sanitize)
    tools/install-missing "${test_packages[@]}"
    configure build-sanitize -DPORTECA_SANITIZE=ON
    cmake --build build-sanitize -j "$(nproc)"
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/leak_suppressions.txt" \
      ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 [play|test|sanitize]" >&2
    exit 2
    ;;
esac
