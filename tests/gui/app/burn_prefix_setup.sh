#!/bin/bash
# The Wine prefix of the burn step's window tests with burners: its R: to W: are CD
# drives (tests/workers/pyrix/drives_setup.sh), its windows are unmanaged (the test
# displays have no window manager), and its server and Wine's service processes run
# before any GUI session starts a program there. Services started from inside a session
# would carry its mark and outlive it, and two window tests use the prefix side by side;
# so the server is started here, persistent until ten minutes after its last program.
set -euo pipefail
: "${ORV_BUILD:?}" "${ORV_WINE:?}" "${ORV_DRIVES_PREFIX:?}"
bash "$ORV_SOURCE/tests/workers/pyrix/drives_setup.sh"
export WINEPREFIX="$ORV_DRIVES_PREFIX" WINEARCH=win32 WINEDEBUG=-all
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
# Neither the server nor the services may hold this test's output open: CTest would wait
# for them.
wineserver -p600 </dev/null >/dev/null 2>&1
# The first program starts the services, on the display of the test run.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
echo "$WINEPREFIX: CD drives R: to W:, unmanaged windows, server and services up"
