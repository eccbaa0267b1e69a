#!/usr/bin/env bash
# Installs every Debian package that building, testing and running ZOVA needs.
# Safe to run again: packages already present are left alone. Non-interactive.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  console-setup-linux        # the PC console fonts (8x14 and 8x8) the screen text is drawn with
  xvfb xauth                 # window tests without a real display
  clang libclang-rt-14-dev   # fuzz targets (libFuzzer) and sanitizer runtimes
  procps                     # ps/top for the idle-CPU test
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
