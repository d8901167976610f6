#!/bin/bash
# Set-up (when needed), a build, and every test, run under Wine (and Xvfb for windows).
# Extra arguments go to ctest (for example -R shared).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
export WINEPREFIX="${WINEPREFIX:-${ORV_CACHE:-/var/cache/orvelantrix}/wine}"
# One run at a time in a prefix: the end of a run stops the prefix's server, which ends
# every program of another run in it. The lock is held by flock itself, so that no
# program of the run keeps it after the run.
if [ -z "${ORV_TEST_RUN_LOCKED:-}" ]; then
  lock="$WINEPREFIX.test-run.lock"
  mkdir -p "$(dirname "$lock")"
  flock -n -o "$lock" true || echo "test.sh: another test run uses $WINEPREFIX; waiting for it to end"
  ORV_TEST_RUN_LOCKED=1 exec flock -o "$lock" bash "$ROOT/scripts/test.sh" "$@"
fi
T0=$(date +%s)
bash scripts/build.sh
export WINEARCH=win32 WINEDEBUG=-all
# One wineserver for the whole run, so that the processes of a test see each other's objects.
wineserver -p 2>/dev/null || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
set +e
# The first Wine process of a session starts Wine's service processes, which live as long
# as the server and inherit that process's standard handles; the default desktop's own
# process is started by the first program that needs it and inherits that program's
# standard error, and the desktop closes whenever it is left idle for a second. So a
# holder with no output starts them all on the Xvfb display and keeps the default
# desktop in use for the whole run: otherwise CTest waits on the output pipe of a test
# that happened to start one of them until that process ends (services started without
# a display also leave the session unable to create windows).
# GUI tests (label gui) each run on a display and Wine desktop of their own (see
# tests/gui-session.sh); this display serves the others.
# A failing test gets two more runs before it counts as failed; one that passes only
# on a retry is named at the end (and in build/Testing/retried.txt): it hides a fault.
export ORV_GUI_LAUNCHER="$ROOT/build/tests/bin/orv_gui_desktop.exe"
console="build/Testing/Temporary/ctest-console.log"
mkdir -p "$(dirname "$console")"
rm -f build/Testing/Temporary/LastTest.log  # a run that never starts CTest reports no retry
hold="$(mktemp -d)"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c \
  '. tests/wine-desktop.sh; hold_desktop Default "$0" || exit 1
   ctest --test-dir build --output-on-failure --repeat until-pass:3 -j"$(nproc)" "$@"; rc=$?
   release_desktop "$0"; exit $rc' \
  "$hold" "$@" 2>&1 | tee "$console"
rc=${PIPESTATUS[0]}
set -e
rm -rf "$hold"
python3 scripts/retry_report.py build/Testing/Temporary/LastTest.log "$console" build/Testing/retried.txt
echo "test.sh: finished in $(( $(date +%s) - T0 )) s"
exit $rc
