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
for tool in Xvfb xprop openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

source "$(dirname "$0")/../../scripts/xvfb.sh"
# A machine whose X server cannot start has no screen to place windows on.
start_xvfb "${size}x24" || { echo "skipped: Xvfb did not start"; exit 77; }
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"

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

# Under AddressSanitizer: the X keyboard library's strndup reads past a string
# that is not ended by a zero, which strict string checks refuse.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"
unset QT_QPA_FONTDIR
echo "Xvfb ${size} with openbox"
VERBANTO_TEST_SCREEN=$size QT_QPA_PLATFORM=xcb "$test"
