#!/bin/bash
# Set-up (when needed), a build, and every test, run under Wine (and Xvfb for windows).
# Extra arguments go to ctest (for example -R shared).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
T0=$(date +%s)
bash scripts/build.sh
export WINEPREFIX="${WINEPREFIX:-${ORV_CACHE:-/var/cache/orvelantrix}/wine}"
export WINEARCH=win32 WINEDEBUG=-all
# One wineserver for the whole run, so that the processes of a test see each other's objects.
wineserver -p 2>/dev/null || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
set +e
# The first Wine process of a session starts Wine's service processes, which live as long
# as the server and inherit that process's standard handles. Start them here with none,
# or CTest would wait on the first test's output pipe until that test times out. Start
# them on the Xvfb display: services started without one leave the session unable to
# create windows.
# GUI tests (label gui) each run on a display and Wine desktop of their own (see
# tests/gui-session.sh); this display serves the others and Wine's services.
# A failing test gets two more runs before it counts as failed; one that passes only
# on a retry is named at the end (and in build/Testing/retried.txt): it hides a fault.
console="build/Testing/Temporary/ctest-console.log"
mkdir -p "$(dirname "$console")"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c \
  'wine cmd /c exit </dev/null >/dev/null 2>&1; exec ctest --test-dir build --output-on-failure --repeat until-pass:3 -j"$(nproc)" "$@"' \
  ctest-run "$@" 2>&1 | tee "$console"
rc=${PIPESTATUS[0]}
set -e
python3 scripts/retry_report.py build/Testing/Temporary/LastTest.log "$console" build/Testing/retried.txt
echo "test.sh: finished in $(( $(date +%s) - T0 )) s"
exit $rc
