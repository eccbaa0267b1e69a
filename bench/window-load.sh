#!/usr/bin/env bash
# The window's cost under load: the real station in its window on an Xvfb screen of
# 1920x1080, on tncsim playing position reports at a given rate. For each rate it reports
# the station's CPU share (user and system time of all its threads), the lines
# it processed in that time and the CPU per line, its peak RSS and threads, and the X
# server's CPU share (the putting of the frames on its screen).
#   bench/window-load.sh [BUILD]            rates 0 (idle), 1 and 2000 lines/s
#   RATES="0 1 500 2000" SECONDS_EACH=60 bench/window-load.sh build
# Each rate runs SECONDS_EACH seconds (default 60) after a settling time of 5 s; DEBUG=1
# prints the raw readings. zova gets the environment: ZOVA_SDL_RENDERER=1 measures the
# renderer path (SDL_RENDER_DRIVER=software for SDL's software renderer).
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
rates=${RATES:-0 1 2000}
seconds=${SECONDS_EACH:-60}
work=$(mktemp -d)
xpid="" tpid="" zpid=""
cleanup() {
  for p in $zpid $tpid $xpid; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Nanoseconds of CPU (user and system) a process has used, all its threads together.
runtime() {
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.0f\n", ($12 + $13) * 1e9 / hz }' "/proc/$1/stat"
}

# The sequence number of the last report on the station's bottom row (0 before any).
lastseq() {
  local file="$work/text.$RANDOM"
  echo "text $file" >&3
  for _ in $(seq 200); do [ -e "$file" ] && break; sleep 0.05; done
  tail -n 1 "$file" 2>/dev/null | sed -n 's/.*-#\([0-9][0-9]*\).*/\1/p' | head -n 1 | grep . || echo 0
}

display=$((100 + $$ % 100))
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
export DISPLAY=":$display"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

printf '%-8s %-9s %-9s %-12s %-9s %-8s %-8s\n' "rate/s" "CPU %" "lines/s" "CPU us/line" "peak MB" "threads" "Xvfb %"
for rate in $rates; do
  station="$work/station"
  rm -rf "$station"
  mkdir -p "$station"
  cp -r "$top/data/." "$station/"
  cp "$top/demo/CFIG71.ZOV" "$station/"
  # Position reports of 60 stations around the map's middle, each line numbered. tncsim
  # plays a group of lines when the delay before its first one has passed (and needs about
  # a millisecond more to wake), so fast rates come in groups of 20.
  feed="$work/feed.txt"
  awk -v rate="$rate" 'BEGIN {
    group = rate >= 200 ? 20 : 1
    delay = rate > 0 ? group / rate : 0
    if (group > 1) delay -= 0.001
    for (i = 1; i <= 400000; i++) {
      s = i % 60
      lat = 3820 + (s % 10) * 3 + (i % 7) * 0.05
      lon = 9600 + int(s / 10) * 5 + (i % 5) * 0.05
      printf "%s\tK%dZ%c>APRS,WIDE1*:!%07.2fN/%08.2fW>-#%d\n", (i % group == 1 || group == 1) ? delay : 0, s % 10, 65 + int(s / 10), lat, lon, i
    }
  }' >"$feed"
  feedargs=()
  [ "$rate" != 0 ] && feedargs=(--feed "$feed")
  "$build/tncsim" --pty "$work/tnc" --mycall N0DEMO "${feedargs[@]}" >"$work/tncsim.out" 2>&1 &
  tpid=$!
  for _ in $(seq 100); do [ -e "$work/tnc" ] && break; sleep 0.05; done
  rm -f "$work/script"
  mkfifo "$work/script"
  "$build/zova" --dir "$station" --com1 "$work/tnc" --script - <"$work/script" >"$work/zova.out" 2>&1 &
  zpid=$!
  exec 3>"$work/script"
  sleep 5
  seq0=$(lastseq)
  cpu0=$(runtime "$zpid")
  x0=$(runtime "$xpid")
  t0=$(date +%s.%N)
  sleep "$seconds"
  cpu1=$(runtime "$zpid")
  x1=$(runtime "$xpid")
  t1=$(date +%s.%N)
  seq1=$(lastseq)
  [ -n "${DEBUG:-}" ] && echo "seq $seq0 $seq1 cpu $cpu0 $cpu1 x $x0 $x1 t $t0 $t1" >&2
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$zpid/status")
  threads=$(awk '/Threads/ {print $2}' "/proc/$zpid/status")
  echo quit >&3
  exec 3>&-
  wait "$zpid" 2>/dev/null || true
  kill "$tpid" 2>/dev/null || true
  wait "$tpid" 2>/dev/null || true
  zpid="" tpid=""
  awk -v r="$rate" -v c0="$cpu0" -v c1="$cpu1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" \
      -v s0="$seq0" -v s1="$seq1" -v hwm="$hwm" -v th="$threads" 'BEGIN {
    wall = t1 - t0; cpu = (c1 - c0) / 1e9; lines = s1 - s0
    printf "%-8s %-9.3f %-9.0f %-12s %-9.1f %-8d %-8.3f\n", r, 100 * cpu / wall, lines / wall,
      (lines > 0 ? sprintf("%.1f", 1e6 * cpu / lines) : "-"), hwm / 1024, th, 100 * (x1 - x0) / 1e9 / wall
  }'
done
