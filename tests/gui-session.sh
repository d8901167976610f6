#!/bin/bash
# gui-session.sh <command> [arguments...]
#
# Runs one GUI test on a display and a Wine desktop of its own, so that tests running
# side by side never share focus, activation, the foreground window, the cursor or the
# stacking of windows. The wineserver keeps those per desktop, not per display; a
# display of its own keeps the X pointer and a root-window screenshot (`import -window
# root`) to this test.
#
# Every program the command starts through tests/wine-run.sh runs on the session's
# desktop (wine-run.sh reads ORV_WINE_DESKTOP); programs those start inherit it. The
# desktop is held from before the command until after it (tests/wine-desktop.sh). When
# the command has ended the session waits for its Wine processes to go (the desktop's
# own process closes about a second after its last program); a program of the test
# still running then is a fault of the test: it is named, ended, and the test fails.
set -u
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$HERE/wine-desktop.sh"
: "${ORV_GUI_LAUNCHER:?the desktop launcher (orv_gui_desktop.exe) is not set}"

dir="$(mktemp -d "${TMPDIR:-/tmp}/orv-gui-XXXXXX")" || exit 1
mkfifo "$dir/display" || exit 1
# -displayfd lets the server take the first free display itself: no race between tests.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
display=""
read -r -t 30 display <"$dir/display"
if [ -z "$display" ]; then
  echo "gui-session: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
  exit 1
fi
session="orv-$$-$display"
export DISPLAY=":$display"

# Unix processes started by this session's Wine programs: they carry its mark, which is
# given to the holder and the command alone. Wine's server and services are left out:
# started by a session (when it is the first Wine program of the prefix's server), they
# carry its mark but serve every program of the prefix.
command_line() { tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null; }
session_pids() {
  local pid
  for pid in $(grep -lsazxF "ORV_GUI_SESSION=$session" /proc/[0-9]*/environ | sed 's|^/proc/||; s|/environ$||'); do
    case "$(command_line "$pid")" in
      'C:\windows\system32\explorer.exe /desktop'*) echo "$pid" ;;
      */wineserver* | 'C:\windows\system32\'*) ;;
      *) echo "$pid" ;;
    esac
  done
}
# The desktop's own process, its holder and the launchers of programs are not the test's.
is_session_process() {
  case "$(command_line "$1")" in
    'C:\windows\system32\explorer.exe /desktop'* | "$ORV_GUI_LAUNCHER "*) return 0 ;;
  esac
  return 1
}

# Waits up to $1 seconds for the session's processes to end, then ends the rest.
stop() {
  local pids pid left="" deadline=$((SECONDS + $1))
  release_desktop "$dir"
  while :; do
    pids="$(session_pids)"
    [ -z "$pids" ] && break
    if [ "$SECONDS" -ge "$deadline" ]; then
      for pid in $pids; do
        is_session_process "$pid" || left+=" $(command_line "$pid")(pid $pid)"
        kill -KILL "$pid" 2>/dev/null
      done
      break
    fi
    sleep 0.1
  done
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
  if [ -n "$left" ]; then
    echo "gui-session: still running after the test:$left" >&2
    return 1
  fi
  return 0
}

if ! ORV_GUI_SESSION="$session" hold_desktop "$session" "$dir"; then
  stop 5
  exit 1
fi
export ORV_WINE_DESKTOP="$session"
ORV_GUI_SESSION="$session" "$@" &
cmd=$!
trap 'kill "$cmd" 2>/dev/null; stop 0; exit 143' TERM INT
wait "$cmd"
rc=$?
trap - TERM INT
stop "${ORV_GUI_SETTLE:-15}" || { [ "$rc" -eq 0 ] && rc=1; }
exit "$rc"
