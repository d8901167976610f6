#!/bin/bash
# Orvelantrix, after the set-up and the build when they are needed (scripts/build.sh).
#
# With a display it opens the program's window. Without one (a fresh headless machine)
# it shows what the program does instead, under Xvfb: the real window adds two sample
# clips made here with the native ffmpeg, keeps the default menu and builds a disc into
# build/demo/dvd with the real workers; the project's DVD checker and libdvdnav then read
# the folder and play it from first play through every button, and a screenshot of every
# step lies beside it. It ends with exit 0 only when the disc checks out.
#
#   bash scripts/run.sh          the window, or the demonstration without a display
#   bash scripts/run.sh --demo   the demonstration, also with a display
#
# ORV_DEMO_DIR puts the demonstration elsewhere; ORV_RUN_NO_BUILD=1 skips the build step
# (for a test of this script inside a test run).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
demo=0
[ "${1:-}" = --demo ] && demo=1
[ -n "${DISPLAY:-}" ] || demo=1

[ "${ORV_RUN_NO_BUILD:-0}" = 1 ] || bash scripts/build.sh
export WINEPREFIX="${WINEPREFIX:-${ORV_CACHE:-/var/cache/orvelantrix}/wine}" WINEARCH=win32 WINEDEBUG=-all

if [ $demo = 0 ]; then
  exec bash tests/wine-run.sh "$ROOT/build/bin/Orvelantrix.exe"
fi

DEMO="${ORV_DEMO_DIR:-$ROOT/build/demo}"
EXE="$ROOT/build/tests/bin/burn_window_e2e/burn_window_e2e.exe"
CHECK="$ROOT/build/native/bin/dvdcheck"
for f in "$EXE" "$CHECK"; do
  [ -e "$f" ] || { echo "run.sh: $f is missing: run bash scripts/build.sh" >&2; exit 1; }
done
rm -rf "$DEMO"
mkdir -p "$DEMO"
export ORV_BIN="$ROOT/build/bin" ORV_BIN_DIR="$ROOT/build/bin" ORV_TEST_BIN="$ROOT/build/tests/bin" \
  ORV_BUILD="$ROOT/build" ORV_SOURCE="$ROOT" ORV_NATIVE_BIN="$ROOT/build/native/bin" \
  ORV_WINE="$ROOT/tests/wine-run.sh" ORV_TEST_TMP="$DEMO"

echo "run.sh: no display here: a demonstration under Xvfb (a minute or two)"
set +e
# Wine's service processes start on the Xvfb display first, as in scripts/test.sh.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c \
  'wine cmd /c exit </dev/null >/dev/null 2>&1; exec bash tests/gui/app/burn_window_test.sh --with-workers "$1" --gtest_color=no --gtest_filter=BurnWindow.BuildsTheFolder' \
  run-demo "$EXE" >"$DEMO/window.log" 2>&1
window=$?
"$CHECK" "$DEMO/dvd" "titlesets 2" "titles 2" "vmgmenus 1" \
  "title 1 chapters 1 vts 1 seconds 4 tolerance 1" "title 2 chapters 1 vts 2 seconds 4 tolerance 1" \
  "press 1 1 2 1" "path VMGM press1 VTSM press1 T1C1 VMGM press2 VTSM press1 T2C1 VMGM MENU" jumps \
  >"$DEMO/dvdcheck.log" 2>&1
checked=$?
set -e

echo
echo "The window's steps (screenshots):"
for shot in "$DEMO"/[0-9]_*.png; do [ -e "$shot" ] && echo "  $shot"; done
echo "The disc folder:            $DEMO/dvd/VIDEO_TS"
echo "The sample clips:           $DEMO/clips"
echo "What the window test said:  $DEMO/window.log"
echo "The DVD checker's report:   $DEMO/dvdcheck.log"
grep -E '^dvdcheck: (title|path)' "$DEMO/dvdcheck.log" | sed 's/^/  /' || true
if [ $window -ne 0 ] || [ $checked -ne 0 ]; then
  [ $window -ne 0 ] && { echo; tail -n 30 "$DEMO/window.log"; }
  [ $checked -ne 0 ] && grep -E 'FAIL' "$DEMO/dvdcheck.log"
  echo "run.sh: the demonstration FAILED"
  exit 1
fi
echo "run.sh: the demonstration passed: the disc checks out"
