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
  libxtst-dev                # the window test's pointer: clicks and the wheel through XTest
  desktop-file-utils         # checks the installed .desktop file
  clang libclang-rt-14-dev   # fuzz targets (libFuzzer) and sanitizer runtimes
  procps                     # ps/top for the idle-CPU test
  gpsd gpsd-clients          # a GPS through gpsd, and gpsfake for its end-to-end test
  universal-ctags            # scripts/check-declarations.sh reads declarations and definitions
)

bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
