#!/usr/bin/env bash
# The demo behind `make run`: a live station on a simulated TNC that plays the bundled
# traffic. The station directory is a copy of data/ with the demo's configuration (callsign
# N0DEMO, TNC on COM1) and sample NWS observations (NWSDATA.TXT), made afresh each run.
# With a display the station opens its window; without one it runs headless for a minute
# and leaves snapshots of its main pages.
#   DEMO_TRAFFIC=FILE  what tncsim plays instead (demo/dxcluster.txt: a DX cluster node)
#   DEMO_PORT2=wx|df   a weather station or a Doppler DF unit on COM2, played by devsim
#   ARGS=--kiss        the simulated TNC is a KISS TNC and the station talks KISS to it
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
cp "$top/demo/CFIG71.ZOV" "$top/demo/NWSDATA.TXT" "$station/"
# With the weather station, the demo's configuration has it on COM2 (lines 11-13: the port,
# its speed, the station and its rain gauge in hundredths; line 17: read every 5 s, reports
# after a change at most 60 s apart).
if [ "${DEMO_PORT2:-}" = wx ]; then
  sed -i -e '11s/.*/0,"COM2:"\r/' -e '12s/.*/0,0,"2400"\r/' -e '13s/.*/-1,100\r/' -e '17s/.*/5,60\r/' \
    "$station/CFIG71.ZOV"
fi

kiss=()
for a in "$@"; do [ "$a" = --kiss ] && kiss=(--kiss); done
"$build/tncsim" --pty "$link" --mycall N0DEMO --feed "${DEMO_TRAFFIC:-$top/demo/traffic.txt}" --loop \
  --log "$demo/tnc.log" "${kiss[@]}" >"$demo/tncsim.out" 2>&1 &
tnc=$!
dev=""
trap 'kill $tnc $dev 2>/dev/null; wait $tnc $dev 2>/dev/null || true' EXIT

port2=()
case "${DEMO_PORT2:-}" in
  "") ;;
  wx) feed="$top/demo/wxstation.txt" period=5 ;;
  df) feed="$top/demo/df-doppler.txt" period=1 ;;
  *) echo "DEMO_PORT2 is wx (weather station) or df (Doppler DF unit)" >&2; exit 2 ;;
esac
if [ -n "${DEMO_PORT2:-}" ]; then
  "$build/devsim" --pty "$demo/port2" --feed "$feed" --period "$period" --loop >"$demo/devsim.out" 2>&1 &
  dev=$!
  port2=(--com2 "$demo/port2")
fi
for _ in $(seq 100); do [ -e "$link" ] && break; sleep 0.1; done
[ -e "$link" ] || { echo "tncsim did not start:" >&2; cat "$demo/tncsim.out" >&2; exit 1; }
if [ -n "$dev" ]; then
  for _ in $(seq 100); do [ -e "$demo/port2" ] && break; sleep 0.1; done
  [ -e "$demo/port2" ] || { echo "devsim did not start:" >&2; cat "$demo/devsim.out" >&2; exit 1; }
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "ZOVA demo: station N0DEMO on a simulated TNC ($link). Close the window to end."
  "$build/zova" --dir "$station" --com1 "$link" "${port2[@]}" "$@"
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
"$build/zova" --headless --dir "$station" --com1 "$link" "${port2[@]}" --script "$script" "$@"
echo "Snapshots of the main pages:"
ls -1 "$shots"/*.png
