#!/bin/bash
# From a saved project to a disc folder: project_e2e.exe saves a project of two clips made
# here (default template, chapter pages with two chapters each), opens it again in a new
# run, converts it and has builder.exe build it with the real workers; the project's DVD
# checker then reads the folder and libdvdnav plays its menus down to every chapter.
# The driver runs from a program folder of its own holding what ships beside Orvelantrix
# (defs.dat, backgrounds\Default.jpg). Skipped (77) while a worker program is missing.
set -euo pipefail
: "${ORV_BIN:?}" "${ORV_TEST_BIN:?}" "${ORV_NATIVE_BIN:?}" "${ORV_WINE:?}" "${ORV_TEST_TMP:?}"
export WINEDEBUG=-all
for program in builder.exe Ambrel.exe Lorim.exe Tessel.exe defs.dat backgrounds/Default.jpg; do
  [ -e "$ORV_BIN/$program" ] || { echo "skipped: $ORV_BIN/$program is not built yet"; exit 77; }
done
[ -x "$ORV_NATIVE_BIN/dvdcheck" ] || { echo "skipped: no dvdcheck"; exit 77; }
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | sed 's|/|\\|g')"; }

T="$ORV_TEST_TMP/run"
rm -rf "$T"
mkdir -p "$T/prog/backgrounds"
cp "$ORV_TEST_BIN/project_e2e.exe" "$ORV_BIN/defs.dat" "$T/prog/"
cp "$ORV_BIN/backgrounds/Default.jpg" "$T/prog/backgrounds/"
for n in 1 2; do
  ffmpeg -v error -y -nostdin -f lavfi -i "testsrc2=s=720x576:r=25:d=4" \
    -f lavfi -i "sine=f=$((300 + 100 * n)):d=4:r=48000" -vf setsar=16/15 \
    -c:v mpeg2video -g 12 -bf 0 -b:v 3M -c:a mp2 -f dvd "$T/clip$n.mpg"
done

fail() { echo "FAIL: $*"; exit 1; }
for step in save build; do
  if ! "$ORV_WINE" "$T/prog/project_e2e.exe" $step "$(winpath "$T")" > "$T/$step.log" 2>&1; then
    tr -d '\r' < "$T/$step.log"
    fail "project_e2e $step"
  fi
  tr -d '\r' < "$T/$step.log"
done
grep -q '^asked: ' "$T/build.log" || fail "the missing output folder was not asked about"
[ -d "$T/out/VIDEO_TS" ] || fail "no VIDEO_TS"

# One root page with two clip buttons; each opens its clip's chapter page, whose two
# buttons start the clip at 0 and at 2 seconds.
if ! "$ORV_NATIVE_BIN/dvdcheck" "$T/out" "titlesets 2" "titles 2" "vmgmenus 1" \
    "title 1 chapters 2 vts 1 seconds 4 tolerance 1" "title 2 chapters 2 vts 2 seconds 4 tolerance 1" \
    "vts 1 video pal 4:3 menus yes" "vts 2 video pal 4:3 menus yes" \
    "press 1 1 1 2 2 1 2 2" \
    "path VMGM press1 VTSM press1 T1C1 T1C2 VMGM press1 VTSM press2 T1C2 VMGM press2 VTSM press1 T2C1 T2C2 VMGM press2 VTSM press2 T2C2 VMGM MENU" \
    jumps > "$T/check.log" 2>&1; then
  cat "$T/check.log"
  fail "dvdcheck"
fi
grep -E '^dvdcheck: (path|title)' "$T/check.log" || true
echo "project_e2e: ok"
