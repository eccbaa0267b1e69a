#!/usr/bin/env bash
# The demo behind `make run`: a live station on a simulated TNC that plays the bundled
# traffic. The station directory is a copy of data/ with the demo's configuration (callsign
# N0DEMO, TNC on COM1), made afresh each run. With a display the station opens its window;
# without one it runs headless for a minute and leaves snapshots of its main pages.
# `make run ARGS=--kiss` makes the simulated TNC a KISS TNC and the station talk KISS to it.
set -euo pipefail
build=${1:-build}
shift || true
top=$(cd "$(dirname "$0")/.." && pwd)
demo="$build/demo"
station="$demo/station"
link="$demo/tnc"

rm -rf "$station"
mkdir -p "$station"
cp -r "$top/data/." "$station/"
cp "$top/demo/CFIG71.ZOV" "$station/"

kiss=()
for a in "$@"; do [ "$a" = --kiss ] && kiss=(--kiss); done
"$build/tncsim" --pty "$link" --mycall N0DEMO --feed "$top/demo/traffic.txt" --loop \
  --log "$demo/tnc.log" "${kiss[@]}" >"$demo/tncsim.out" 2>&1 &
tnc=$!
trap 'kill $tnc 2>/dev/null; wait $tnc 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -e "$link" ] && break; sleep 0.1; done
[ -e "$link" ] || { echo "tncsim did not start:" >&2; cat "$demo/tncsim.out" >&2; exit 1; }

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "ZOVA demo: station N0DEMO on a simulated TNC ($link). Close the window to end."
  "$build/zova" --dir "$station" --com1 "$link" "$@"
  exit
fi

shots="$demo/snapshots"
mkdir -p "$shots"
rm -f "$shots"/*.png
echo "No display found: running the demo headless for a minute..."
script="$demo/headless.txt"
{
  echo "wait 40"
  echo "key SPACE";  echo "wait 1"; echo "snap $shots/map.png"
  echo "key L";      echo "wait 2"; echo "snap $shots/latest.png"
  echo "key P";      echo "wait 2"; echo "snap $shots/posits.png"
  echo "key H";      echo "wait 2"; echo "snap $shots/heard.png"
  echo "key A";      echo "wait 2"; echo "snap $shots/allbcns.png"
  echo "key D";      echo "wait 2"; echo "snap $shots/digis.png"
  echo "key V";      echo "wait 6"; echo "snap $shots/view.png"
} >"$script"
"$build/zova" --headless --dir "$station" --com1 "$link" --script "$script" "$@"
echo "Snapshots of the main pages:"
ls -1 "$shots"/*.png
