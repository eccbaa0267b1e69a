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

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "install-map-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
