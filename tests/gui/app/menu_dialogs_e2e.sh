#!/bin/bash
# The menu step's dialogs from outside, down to the disc: makes a clip and a picture, runs
# menu_dialogs_program.exe (Orvelantrix.exe driven through its windows, see
# MenuDialogsProgramTest.cpp) through the screenshot wrapper, then builds each project it
# saved with builder.exe and the real workers (project_e2e.exe build) and has the DVD
# checker find what the test wrote into expect.txt; the menu's first frame must show the
# imported picture in its top left corner. Skipped (77) while a worker program is missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
FF="ffmpeg -v error -y -nostdin"
$FF -f lavfi -i "testsrc2=s=720x480:r=30000/1001:d=12" -f lavfi -i "sine=f=440:d=12:r=48000" -vf setsar=32/27 \
  -c:v mpeg2video -g 15 -bf 0 -b:v 3M -c:a mp2 -f dvd "$W/clip.mpg"
# Four quarters of four colours; the top left one is looked for on the disc.
CORNER="200 40 160"
$FF -f lavfi -i color=c=0xC828A0:s=360x240 -f lavfi -i color=c=0x20A040:s=360x240 \
  -f lavfi -i color=c=0x2040C0:s=360x240 -f lavfi -i color=c=0xE0E020:s=360x240 \
  -filter_complex "[0][1][2][3]xstack=inputs=4:layout=0_0|w0_0|0_h0|w0_h0" -frames:v 1 "$W/corner.png"

export MENU_DIALOGS_WORK="$W"
bash "$ORV_SOURCE/tests/gui/app/shot_wrapper.sh" "$ORV_TEST_BIN/menu_dialogs_program.exe" --gtest_color=no ||
  fail "menu_dialogs_program"

for flow in chapters look; do
  e2e_build "$flow" 1
  grep -E '^dvdcheck: title' "$W/$flow/check.log" || true
done

# The video manager's menu is the root page: its first frame, the top left 32 x 32 block
# (inside the margin no button reaches) averaged, against the picture's corner colour.
$FF -i "$W/look/out/VIDEO_TS/VIDEO_TS.VOB" -map 0:v:0 -frames:v 1 -pix_fmt rgb24 -c:v ppm -f image2 "$W/menu.ppm"
python3 - "$W/menu.ppm" $CORNER <<'PY' || fail "the menu's first frame does not show the picture in its corner"
import sys
data = open(sys.argv[1], 'rb').read()
want = [int(v) for v in sys.argv[2:5]]
fields, pos = [], 0
while len(fields) < 4:  # P6, width, height, maximum value
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pixels, width = data[pos + 1:], int(fields[1])
total = [0, 0, 0]
for y in range(8, 40):
    for x in range(8, 40):
        i = (y * width + x) * 3
        for c in range(3):
            total[c] += pixels[i + c]
got = [t // (32 * 32) for t in total]
print("menu corner:", *got, "picture:", *want)
sys.exit(0 if all(abs(g - w) <= 24 for g, w in zip(got, want)) else 1)
PY
echo "menu_dialogs_e2e: ok"
