# Sourced by scripts that draw the program's windows: starts Xvfb with a screen
# of the size given (WxHxDEPTH) on a display Xvfb picks itself (-displayfd, so
# a display left behind by another server is never taken), waits until it
# answers, makes it the display of the programs started afterwards, and makes a
# scratch folder, $work. Both go away when the script ends. Returns 1, with
# Xvfb's own words, when the server does not start.
start_xvfb() {
  work=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
  local number=
  for _ in $(seq 1 200); do
    number=$(head -n 1 "$work/display" 2>/dev/null || true)
    [ -n "$number" ] && break
    if ! kill -0 "$xvfb" 2>/dev/null; then
      break
    fi
    sleep 0.05
  done
  if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=:$number QT_QPA_PLATFORM=xcb
}

# The screen of a test on a real X server. Skips the test (exit 77) where Xvfb
# or one of the tools named after the screen size is not installed, or where
# Xvfb does not start; otherwise starts Xvfb (start_xvfb) and readies what the
# program under test finds: a settings folder of its own in $work, no font
# folder of the offscreen tests, and, under AddressSanitizer, no strict string
# checks (the X keyboard library's strndup reads past a string that is not
# ended by a zero, which they refuse).
# Usage: start_test_screen WxHxDEPTH [TOOL...]
start_test_screen() {
  local screen=$1 tool
  shift
  for tool in Xvfb "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is not installed: skipped"
      exit 77
    fi
  done
  start_xvfb "$screen" || { echo "skipped: Xvfb did not start"; exit 77; }
  export XDG_CONFIG_HOME=$work/config
  mkdir -p "$XDG_CONFIG_HOME"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"
  unset QT_QPA_FONTDIR
}
