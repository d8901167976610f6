# Sourced by scripts/test.sh and tests/gui-session.sh: keeps a Wine desktop in use from
# before the first test program until the end (see orv_gui_desktop --hold for why).
#   hold_desktop <desktop> <folder>   returns once the desktop's window is made
#   release_desktop <folder>
# The holder runs on the caller's display; its output goes nowhere, so neither it nor the
# desktop's window process ever holds a test's output open.
WINE_DESKTOP_HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

hold_desktop() {
  local desktop="$1" dir="$2" pid i
  rm -f "$dir/ready" "$dir/stop"
  ORV_WINE_DESKTOP="" bash "$WINE_DESKTOP_HERE/wine-run.sh" "$ORV_GUI_LAUNCHER" --hold "$desktop" "$dir/ready" \
    "$dir/stop" </dev/null >/dev/null 2>&1 &
  pid=$!
  for ((i = 0; i < 1200; i++)); do
    [ -e "$dir/ready" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "the desktop $desktop could not be held" >&2
  return 1
}

release_desktop() { touch "$1/stop"; }
