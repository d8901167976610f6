#!/bin/bash
# The GUI session that every GUI test runs in (tests/gui-session.sh):
#  - two sessions side by side: each probe keeps its window in front and the cursor on
#    it the whole time, on a desktop of its own, with its second thread there too;
#  - the same two probes in one session do disturb each other (the probes can tell);
#  - the program's exit code comes through the session;
#  - a program of the test left running is named, ended, and fails the session.
set -uo pipefail
session="$ORV_SOURCE/tests/gui-session.sh"
probe="$ORV_TEST_BIN/orv_focus_probe.exe"
tmp="$ORV_TEST_TMP"
rm -rf "${tmp:?}"/*
win() { echo "Z:${1//\//\\}"; }
fail=0
check() { # what, condition...
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}

# Side by side: two sessions, probes that start checking together.
bash "$session" "$ORV_WINE" "$probe" 100 100 3000 "$(win "$tmp/a.ready")" "$(win "$tmp/b.ready")" >"$tmp/a.out" 2>&1 &
a=$!
bash "$session" "$ORV_WINE" "$probe" 600 600 3000 "$(win "$tmp/b.ready")" "$(win "$tmp/a.ready")" >"$tmp/b.out" 2>&1 &
b=$!
wait $a; ra=$?
wait $b; rb=$?
cat "$tmp/a.out" "$tmp/b.out"
check "side by side, the first probe kept its window in front and the cursor on it, all its threads on its desktop" [ $ra -eq 0 ]
check "side by side, the second probe kept its window in front and the cursor on it, all its threads on its desktop" [ $rb -eq 0 ]
da="$(grep -o 'desktop=[^ ]*' "$tmp/a.out" | head -n1)"
db="$(grep -o 'desktop=[^ ]*' "$tmp/b.out" | head -n1)"
own() { [ -n "$da" ] && [ "$da" != "$db" ] && [ "$da" != "desktop=Default" ] && [ "$db" != "desktop=Default" ]; }
check "each session has a desktop of its own ($da, $db)" own

# One session, two probes: what the sessions keep apart.
bash "$session" bash -c '
  "$ORV_WINE" "$1" 100 100 3000 "$2" "$3" & p=$!
  "$ORV_WINE" "$1" 600 600 3000 "$3" "$2"; q=$?
  wait $p; echo "codes $? $q"' shared "$probe" "$(win "$tmp/c.ready")" "$(win "$tmp/d.ready")" >"$tmp/shared.out" 2>&1
cat "$tmp/shared.out"
check "two probes on one desktop and display disturb each other" grep -qv '^codes 0 0$' <(grep '^codes' "$tmp/shared.out")

# The exit code comes through.
bash "$session" "$ORV_WINE" cmd /c exit 7 >/dev/null 2>&1
check "the program's exit code is the session's" [ $? -eq 7 ]

# A program left running: named, ended, and the session fails.
start=$SECONDS
ORV_GUI_SETTLE=2 bash "$session" bash -c '"$ORV_WINE" "$1" 300 300 60000 >/dev/null 2>&1 & sleep 3; exit 0' left "$probe" \
  >"$tmp/left.out" 2>&1
rl=$?
cat "$tmp/left.out"
check "a session whose program is left running fails" [ $rl -ne 0 ]
check "it names the program left running" grep -q 'still running after the test:.*orv_focus_probe.exe' "$tmp/left.out"
check "it ends the program rather than waiting for it" [ $((SECONDS - start)) -lt 30 ]
check "no probe is left" bash -c '! pgrep -f "[o]rv_focus_probe.exe 300 300 60000" >/dev/null'
exit $fail
