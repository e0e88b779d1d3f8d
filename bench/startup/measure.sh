#!/usr/bin/env bash
# Start-up of the tutor beside a bare Qt 6 main window, both built in Release
# the same way, under Xvfb: the time from starting the program to its window
# shown on the screen, and the resident memory after a second at rest.
# Usage: bench/startup/measure.sh [runs]   (default 20 runs of each, alternating)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-20}
build=build-bench

bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERBANTO_BUILD_TESTS=OFF \
      -DVERBANTO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target verbanto bare_mainwindow >/dev/null

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.05
done
export DISPLAY=$display QT_QPA_PLATFORM=xcb

# One run: prints "<microseconds to shown> <resident kB at rest> <processor
# microseconds used until shown>". The processor time does not depend on what
# else the machine is doing; the time to shown does.
measure() {
  local out="$work/out" start shown cpu pid rss
  : >"$out"
  start=$(date +%s%N)
  "$@" --report-shown >"$out" 2>/dev/null &
  pid=$!
  for _ in $(seq 1 1000); do
    grep -q '^shown' "$out" && break
    sleep 0.005
  done
  shown=$(awk '/^shown/ {print $2}' "$out")
  cpu=$(awk '/^shown/ {print $3}' "$out")
  sleep 1
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(( (shown - start) / 1000 )) $rss $(( cpu / 1000 ))"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

: >"$work/tutor" ; : >"$work/bare"
# One warm-up run each fills the file cache.
measure "$build/bench/bare_mainwindow" >/dev/null
measure "$build/bin/verbanto" --folder "$work/folder" >/dev/null
for _ in $(seq 1 "$runs"); do
  measure "$build/bench/bare_mainwindow" >>"$work/bare"
  measure "$build/bin/verbanto" --folder "$work/folder" >>"$work/tutor"
done

bare_us=$(cut -d' ' -f1 "$work/bare" | median)
tutor_us=$(cut -d' ' -f1 "$work/tutor" | median)
bare_kb=$(cut -d' ' -f2 "$work/bare" | median)
tutor_kb=$(cut -d' ' -f2 "$work/tutor" | median)
bare_cpu=$(cut -d' ' -f3 "$work/bare" | median)
tutor_cpu=$(cut -d' ' -f3 "$work/tutor" | median)
awk -v bt="$bare_us" -v tt="$tutor_us" -v bm="$bare_kb" -v tm="$tutor_kb" \
    -v bc="$bare_cpu" -v tc="$tutor_cpu" -v n="$runs" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
  printf "Start-up under Xvfb, median of %d runs each (Release builds; load average %s)\n", n, load
  printf "%-22s %14s %14s %14s\n", "", "to shown (ms)", "CPU used (ms)", "resident (kB)"
  printf "%-22s %14.1f %14.1f %14d\n", "bare Qt main window", bt / 1000, bc / 1000, bm
  printf "%-22s %14.1f %14.1f %14d\n", "Verbanto tutor", tt / 1000, tc / 1000, tm
  printf "%-22s %14.2f %14.2f %14.2f   (goals: 1.15 for time, 1.25 for memory)\n", "ratio", tt / bt, tc / bc, tm / bm
}'
