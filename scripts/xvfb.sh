# Sourced by scripts that draw the program's windows: starts Xvfb on a free
# display with a screen of the size given (WxHxDEPTH), makes it the display
# of the programs started afterwards, and makes a scratch folder, $work.
# Both go away when the script ends.
start_xvfb() {
  work=$(mktemp -d)
  local display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
}
