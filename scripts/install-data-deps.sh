#!/usr/bin/env bash
# Installs the Debian packages that rebuilding the station's reference tables needs
# (`make datafiles`): the weather-location database of libgweather-4-common (NWS station
# positions, and the call-area centres of the prefix table) and the country file and list
# of active callsigns of hamradio-files (the prefix table). The station itself and its
# tests need neither: the tables are committed in data/SYSTEM.
# Safe to run again: packages already present are left alone. Non-interactive.
set -euo pipefail

packages=(
  libgweather-4-common   # /usr/share/libgweather-4/Locations.xml
  hamradio-files         # /usr/share/hamradio-files/cty.dat and MASTER.SCP
)

bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
