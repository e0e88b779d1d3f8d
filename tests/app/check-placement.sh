#!/usr/bin/env bash
# Every window placed as a classroom desktop places it: the windows test runs
# on a real X server (Xvfb) under a window manager (openbox), which frames the
# windows and may move them, on a screen of the size given.
# Usage: check-placement.sh TEST WIDTHxHEIGHT
# Skipped (exit 77) where Xvfb, xprop or openbox is not installed, or where
# Xvfb does not start.
set -euo pipefail
trap 'echo "check-placement.sh: line $LINENO failed" >&2' ERR

test=$1
size=$2
source "$(dirname "$0")/../../scripts/xvfb.sh"
# A machine whose X server cannot start has no screen to place windows on.
start_test_screen "${size}x24" xprop openbox

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# The window manager is running once it names its check window on the root;
# on a busy machine its first start may take a while.
for _ in $(seq 1 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  if ! kill -0 $wm 2>/dev/null; then
    echo "openbox ended early:"; cat "$work/openbox.log"; exit 1
  fi
  sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "openbox did not start:"; cat "$work/openbox.log"; exit 1
fi

echo "Xvfb ${size} with openbox"
VERBANTO_TEST_SCREEN=$size QT_QPA_PLATFORM=xcb "$test"
