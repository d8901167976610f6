#!/bin/bash
# The menu step from outside, down to the disc: makes the clips, runs menu_step_program.exe
# (Orvelantrix.exe driven through its windows, see MenuStepProgramTest.cpp) through the
# screenshot wrapper, then builds each project it saved with builder.exe and the real
# workers (project_e2e.exe build, from a program folder holding what ships beside
# Orvelantrix) and has the DVD checker find what the test wrote into expect.txt.
# Skipped (77) while a worker program is missing.
set -euo pipefail
: "${ORV_BIN:?}" "${ORV_TEST_BIN:?}" "${ORV_NATIVE_BIN:?}" "${ORV_WINE:?}" "${ORV_TEST_TMP:?}" "${ORV_SOURCE:?}"
export WINEDEBUG=-all
for program in Orvelantrix.exe builder.exe Ambrel.exe Lorim.exe Tessel.exe defs.dat backgrounds/Default.jpg; do
  [ -e "$ORV_BIN/$program" ] || { echo "skipped: $ORV_BIN/$program is not built yet"; exit 77; }
done
[ -x "$ORV_NATIVE_BIN/dvdcheck" ] || { echo "skipped: no dvdcheck"; exit 77; }
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | sed 's|/|\\|g')"; }
fail() { echo "FAIL: $*"; exit 1; }

W="$ORV_TEST_TMP/work"
rm -rf "$W"
mkdir -p "$W/prog/backgrounds"
cp "$ORV_TEST_BIN/project_e2e.exe" "$ORV_BIN/defs.dat" "$W/prog/"
cp "$ORV_BIN/backgrounds/Default.jpg" "$W/prog/backgrounds/"
clip() {  # name seconds tone
  ffmpeg -v error -y -nostdin -f lavfi -i "testsrc2=s=720x480:r=30000/1001:d=$2" \
    -f lavfi -i "sine=f=$3:d=$2:r=48000" -vf setsar=32/27 \
    -c:v mpeg2video -g 15 -bf 0 -b:v 3M -c:a mp2 -f dvd "$W/$1"
}
clip clip1.mpg 4 400
clip clip2.mpg 4 500
for n in $(seq -w 1 11); do clip "page$n.mpg" 1 $((300 + 10 * 10#$n)); done

export MENU_STEP_WORK="$W"
bash "$ORV_SOURCE/tests/gui/app/shot_wrapper.sh" "$ORV_TEST_BIN/menu_step_program.exe" --gtest_color=no ||
  fail "menu_step_program"

for flow in nomenu drag; do
  [ -f "$W/$flow/expect.txt" ] || fail "$flow: the window test wrote no expectations"
  if ! "$ORV_WINE" "$W/prog/project_e2e.exe" build "$(winpath "$W/$flow")" "$(winpath "$W/$flow/out")" \
      > "$W/$flow/build.log" 2>&1; then
    tr -d '\r' < "$W/$flow/build.log"
    fail "$flow: build"
  fi
  tr -d '\r' < "$W/$flow/build.log" | grep -E '^(opened|pictures|exit)' || true
  want=1
  [ "$flow" = nomenu ] && want=0
  tr -d '\r' < "$W/$flow/build.log" | grep -q "^opened .*, menus $want," || fail "$flow: not built with menus $want"
  if ! "$ORV_NATIVE_BIN/dvdcheck" "$W/$flow/out" -f "$W/$flow/expect.txt" > "$W/$flow/check.log" 2>&1; then
    cat "$W/$flow/check.log"
    fail "$flow: dvdcheck"
  fi
  grep -E '^dvdcheck: (button|path)' "$W/$flow/check.log" || true
done
echo "menu_step_e2e: ok"
