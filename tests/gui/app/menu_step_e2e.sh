#!/bin/bash
# The menu step from outside, down to the disc: makes the clips, runs menu_step_program.exe
# (Orvelantrix.exe driven through its windows, see MenuStepProgramTest.cpp) through the
# screenshot wrapper, then builds each project it saved with builder.exe and the real
# workers (project_e2e.exe build, from a program folder holding what ships beside
# Orvelantrix) and has the DVD checker find what the test wrote into expect.txt.
# Skipped (77) while a worker program is missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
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

for flow in nomenu drag fit169 fit43; do
  want=1
  [ "$flow" = nomenu ] && want=0
  e2e_build "$flow" "$want"
  grep -E '^dvdcheck: (button|path)' "$W/$flow/check.log" || true
done
echo "menu_step_e2e: ok"
