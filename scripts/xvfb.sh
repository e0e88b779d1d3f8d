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
