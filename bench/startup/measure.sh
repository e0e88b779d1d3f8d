#!/usr/bin/env bash
# Start-up of the tutor beside a bare Qt 6 main window, both built in Release
# the same way, under Xvfb: the time from starting the program to its window
# shown on the screen, the processor time used until then, and the resident
# memory after a second at rest. For comparison, the bare window with a
# one-item menu bar as Qt builds it by default: it pays the font set-up that
# any text on screen needs, and its menu bar also asks the desktop for a
# global menu and loads the image plugins before the window can appear.
# Usage: bench/startup/measure.sh [runs]   (default 20 runs of each, alternating)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-20}
build=build-bench

bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERBANTO_BUILD_TESTS=OFF \
      -DVERBANTO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target verbanto bare_mainwindow >/dev/null

source scripts/xvfb.sh
start_xvfb 1280x1024x24

# One run: prints "<microseconds to shown> <resident kB at rest> <processor
# microseconds used until shown>". The processor time does not depend on what
# else the machine is doing; the time to shown does. The "shown" line is read
# from a FIFO with the shell's own read, so that waiting for it starts no
# process that would compete with the program for the processor.
measure() {
  local fifo="$work/fifo" start line pid rss
  rm -f "$fifo"
  mkfifo "$fifo"
  start=$(date +%s%N)
  "$@" --report-shown >"$fifo" 2>/dev/null &
  pid=$!
  line=
  read -r -t 10 line <"$fifo" || true
  if [[ $line != shown* ]]; then
    kill "$pid" 2>/dev/null || true
    echo "measure: $* did not report its window shown" >&2
    exit 1
  fi
  set -- $line
  sleep 1
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(( ($2 - start) / 1000 )) $rss $(( $3 / 1000 ))"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

: >"$work/tutor" ; : >"$work/bare" ; : >"$work/menu"
# One warm-up run each fills the file cache.
measure "$build/bench/bare_mainwindow" >/dev/null
measure "$build/bench/bare_mainwindow" --menu >/dev/null
measure "$build/bin/verbanto" --folder "$work/folder" >/dev/null
for _ in $(seq 1 "$runs"); do
  measure "$build/bench/bare_mainwindow" >>"$work/bare"
  measure "$build/bench/bare_mainwindow" --menu >>"$work/menu"
  measure "$build/bin/verbanto" --folder "$work/folder" >>"$work/tutor"
done

col() { cut -d' ' -f"$2" "$work/$1" | median; }
printf 'Start-up under Xvfb, median of %d runs each (Release builds; load average %s)\n' \
  "$runs" "$(cut -d' ' -f1 /proc/loadavg)"
printf '%-30s %14s %14s %14s\n' "" "to shown (ms)" "CPU used (ms)" "resident (kB)"
row() {
  awk -v name="$1" -v t="$(col "$2" 1)" -v c="$(col "$2" 3)" -v m="$(col "$2" 2)" \
      'BEGIN { printf "%-30s %14.1f %14.1f %14d\n", name, t / 1000, c / 1000, m }'
}
ratio() {
  awk -v name="$1" -v t="$(col tutor 1)" -v c="$(col tutor 3)" -v m="$(col tutor 2)" \
      -v bt="$(col "$2" 1)" -v bc="$(col "$2" 3)" -v bm="$(col "$2" 2)" \
      'BEGIN { printf "%-30s %14.2f %14.2f %14.2f\n", name, t / bt, c / bc, m / bm }'
}
row "bare Qt main window" bare
row "bare window with a menu bar" menu
row "Verbanto tutor" tutor
ratio "tutor / bare window" bare
ratio "tutor / window with menu bar" menu
echo "(goals against the bare window: 1.15 for time, 1.25 for memory)"
