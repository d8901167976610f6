#!/bin/bash
# The menu step's dialogs in-process (app_menu_dialog_tests.exe) on clips made here with
# the native ffmpeg: a 4-second NTSC clip, and a clip of 70,000 frames (more than a
# 16-bit scroll position holds). Run through the screenshot wrapper; extra arguments go
# to the test program.
set -euo pipefail
: "${ORV_TEST_BIN:?}" "${ORV_TEST_TMP:?}" "${ORV_SOURCE:?}"
CLIPS="$ORV_TEST_TMP/clips"
rm -rf "$CLIPS"
mkdir -p "$CLIPS"
FF="ffmpeg -v error -y -nostdin"
$FF -f lavfi -i "testsrc2=s=720x480:r=30000/1001:d=4" -f lavfi -i "sine=f=440:d=4:r=48000" -vf setsar=32/27 \
  -c:v mpeg2video -g 15 -bf 0 -b:v 3M -c:a mp2 -f dvd "$CLIPS/clip4s.mpg"
# A plain grey picture keeps the 70,000 frames quick to make; a keyframe every 250.
$FF -f lavfi -i "color=c=0x808080:s=32x32:r=50:d=1400" -c:v mpeg4 -q:v 31 -g 250 -bf 0 "$CLIPS/long.avi"
export MENU_DIALOG_CLIPS="$CLIPS"
exec bash "$ORV_SOURCE/tests/gui/app/shot_wrapper.sh" "$ORV_TEST_BIN/app_menu_dialog_tests.exe" --gtest_color=no "$@"
