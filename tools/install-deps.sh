#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with; skips what is there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libglm-dev libbullet-dev librecast-dev
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev fonts-dejavu-core
  libopenal-dev libopenal1
  libsqlite3-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  xvfb xauth
)
# `deps.sh web`: the browser build and its tests as well (emscripten; tcl makes SQLite's
# amalgamation; chromium runs the page headless; openssl makes a phone's HTTPS certificate).
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten node-acorn tcl dpkg-dev chromium python3 openssl)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#packages[@]} packages present"
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
