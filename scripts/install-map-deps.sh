#!/usr/bin/env bash
# Installs the Debian packages that rebuilding the maps needs (`make maps`): GMT with the
# GSHHG shorelines, borders and rivers in low, intermediate and high resolution, and the
# geonames library whose table of towns gives the map labels. The station itself and its
# tests need none of these: the default maps are committed in data/.
# Safe to run again: packages already present are left alone. Non-interactive.
set -euo pipefail

packages=(
  gmt gmt-gshhg-low gmt-gshhg-high   # the coast module and the GSHHG data
  libgeonames-dev                    # towns with their populations, for the labels
  pkg-config
)

bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
