#!/usr/bin/env bash
# Sets up, builds and runs Busway on Debian 12.
#   ./setup.sh play [game options]   install what is missing, build, start the game
#   ./setup.sh test                  install what is missing, build, check the levels, run every test (and the
#                                    asan build)
#   ./setup.sh bench                 build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libglm-dev libbullet-dev libsqlite3-dev
  nlohmann-json3-dev libstb-dev fonts-dejavu-core libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libglx-mesa0
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}

command=${1:-play}
shift || true
case "$command" in
  play)
    install_missing
    build release
    exec ./build/busway "$@"
    ;;
  test)
    install_missing
    build release
    ./build/busway check-levels
    ctest --preset release -j "$(nproc)"
    build asan
    ctest --preset asan -j "$(nproc)"
    ;;
  bench)
    install_missing
    build release
    ./build/bench/busway_bench "$@"
    ;;
  *)
    echo "usage: ./setup.sh play [game options] | test | bench" >&2
    exit 2
    ;;
esac
