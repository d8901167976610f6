#!/bin/bash
# The clips of the burn step's tests, made with Debian's native ffmpeg into the folder
# $1: clip1.mpg and clip2.mpg (PAL 4:3 MPEG-2 with sound, 4 s) and clip3.mpg (the same,
# 60 s: long enough to pause and cancel in the middle of its title). Made once per folder.
set -euo pipefail
OUT="${1:?clip folder}"
mkdir -p "$OUT"
clip() {
  [ -s "$OUT/$1" ] && return 0
  ffmpeg -v error -y -nostdin -f lavfi -i "testsrc2=s=720x576:r=25:d=$2" \
    -f lavfi -i "sine=f=$3:d=$2:r=48000" -vf setsar=16/15 \
    -c:v mpeg2video -g 12 -bf 0 -b:v 3M -c:a mp2 -f dvd "$OUT/$1.part"
  mv -f "$OUT/$1.part" "$OUT/$1"
}
clip clip1.mpg 4 440
clip clip2.mpg 4 660
clip clip3.mpg 60 550
