#!/usr/bin/env bash
# The title bar shows exactly the caption the program sets: the main window's
# name is read from the X server (_NET_WM_NAME and WM_NAME), where nothing may
# have been added to it. Usage: check-title.sh PROGRAM LIBRARY
# Skipped (exit 77) where Xvfb, xprop or xwininfo is not installed, or where
# Xvfb does not start.
set -euo pipefail
trap 'echo "check-title.sh: line $LINENO failed" >&2' ERR

program=$1
library=$2
source "$(dirname "$0")/../../scripts/xvfb.sh"
# A machine whose X server cannot start has nothing to show a title on.
start_test_screen 1024x768x24 xprop xwininfo

"$program" --folder "$work/folder" --load "$library" >"$work/output" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

expected="Verbanto Spanish for Windows 95"
window=
for _ in $(seq 1 300); do
  window=$(xwininfo -root -children 2>/dev/null |
    awk '/"Verbanto Spanish/ { print $1; exit }' || true)
  [ -n "$window" ] && break
  if ! kill -0 $pid 2>/dev/null; then
    echo "the program ended early:"; cat "$work/output"; exit 1
  fi
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "no main window with the library's caption appeared"; cat "$work/output"; exit 1
fi

status=0
for property in _NET_WM_NAME WM_NAME; do
  shown=$(xprop -id "$window" "$property" 2>&1 | sed -n 's/^[^=]*= "\(.*\)"$/\1/p' || true)
  if [ "$shown" != "$expected" ]; then
    echo "$property is \"$shown\", not \"$expected\""
    status=1
  fi
done
[ $status -eq 0 ] && echo "the title bar shows \"$expected\""
exit $status
