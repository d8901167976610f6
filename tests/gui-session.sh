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
# desktop (wine-run.sh reads ORV_WINE_DESKTOP); programs those start inherit it. When the
# command has ended the session waits for its Wine processes to go (the desktop's own
# process closes about a second after its last program); a program of the test still
# running then is a fault of the test: it is named, ended, and the test fails.
set -u
SCREEN=1280x1024
: "${ORV_GUI_LAUNCHER:?the desktop launcher (orv_gui_desktop.exe) is not set}"

fifo="$(mktemp -u "${TMPDIR:-/tmp}/orv-gui-XXXXXX")"
mkfifo "$fifo" || exit 1
# -displayfd lets the server take the first free display itself: no race between tests.
Xvfb -displayfd 3 -screen 0 "${SCREEN}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
display=""
read -r -t 30 display <"$fifo"
rm -f "$fifo"
if [ -z "$display" ]; then
  echo "gui-session: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi

session="orv-$$-$display"
# The mark is given to the command alone, so that only its processes carry it.
export DISPLAY=":$display" ORV_WINE_DESKTOP="$session"

# Unix processes started by this session's Wine programs: they carry its mark.
session_pids() {
  grep -lsazxF "ORV_GUI_SESSION=$session" /proc/[0-9]*/environ | sed 's|^/proc/||; s|/environ$||'
}
is_desktop_process() { tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | grep -q '^C:\\windows\\system32\\explorer.exe /desktop'; }

# Waits up to settle seconds for the session's processes to end, then ends the rest.
stop() {
  local pids pid left="" deadline=$((SECONDS + $1))
  while :; do
    pids="$(session_pids)"
    [ -z "$pids" ] && break
    if [ "$SECONDS" -ge "$deadline" ]; then
      for pid in $pids; do
        is_desktop_process "$pid" || left+=" $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)(pid $pid)"
        kill -KILL "$pid" 2>/dev/null
      done
      break
    fi
    sleep 0.1
  done
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  if [ -n "$left" ]; then
    echo "gui-session: still running after the test:$left" >&2
    return 1
  fi
  return 0
}

ORV_GUI_SESSION="$session" "$@" &
cmd=$!
trap 'kill "$cmd" 2>/dev/null; stop 0; exit 143' TERM INT
wait "$cmd"
rc=$?
trap - TERM INT
stop "${ORV_GUI_SETTLE:-15}" || { [ "$rc" -eq 0 ] && rc=1; }
exit "$rc"
