#!/bin/bash
# Makes the clips of the project file and description tests with Debian's native ffmpeg
# into the folder $1: two short MPEG-2 clips with sound (PAL 16:9, NTSC 4:3) and a still
# picture for a menu background.
set -euo pipefail
OUT="${1:?clip folder}"
mkdir -p "$OUT" && cd "$OUT"
FF="ffmpeg -v error -y -nostdin"
$FF -f lavfi -i testsrc2=s=720x576:r=25:d=3 -f lavfi -i sine=f=440:d=3:r=48000 \
  -vf setsar=64/45 -c:v mpeg2video -g 12 -bf 0 -b:v 3M -c:a mp2 -f dvd pal169.mpg
$FF -f lavfi -i testsrc2=s=720x480:r=30000/1001:d=3 -f lavfi -i sine=f=660:d=3:r=48000 \
  -vf setsar=8/9 -c:v mpeg2video -g 15 -bf 0 -b:v 3M -c:a mp2 -f dvd ntsc43.mpg
$FF -f lavfi -i testsrc2=s=320x240 -frames:v 1 still.jpg
