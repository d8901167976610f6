#!/bin/bash
# Makes the video step's test clips with Debian's native ffmpeg into the folder $1 (a
# fixture of the video step's window tests): three short clips of different shapes and
# pictures, and a text file named like a video.
set -euo pipefail
OUT="${1:-$ORV_BUILD/tests/data/video}"
mkdir -p "$OUT" && cd "$OUT"
FF="ffmpeg -v error -y -nostdin"
# 720x576 MPEG-2 program stream, 16:9 through sample aspect 64:45, progressive, MP2 audio, 3 s.
$FF -f lavfi -i testsrc2=s=720x576:r=25:d=3 -f lavfi -i sine=f=440:d=3:r=48000 \
  -vf setsar=64/45 -c:v mpeg2video -g 12 -bf 0 -b:v 3M -c:a mp2 -f dvd pal169.mpg
# 720x480 MPEG-2, 4:3 through sample aspect 8:9, MP2 audio, 4 s.
$FF -f lavfi -i smptehdbars=s=720x480:r=30000/1001:d=4 -f lavfi -i sine=f=660:d=4:r=48000 \
  -vf setsar=8/9 -c:v mpeg2video -g 15 -bf 0 -b:v 3M -c:a mp2 -f dvd ntsc43.mpg
# 1280x720 H.264 in MP4 with square pixels and AAC audio, 5 s.
$FF -f lavfi -i mandelbrot=s=1280x720:r=25 -f lavfi -i sine=f=550:d=5:r=48000 -t 5 \
  -c:v libx264 -preset ultrafast -crf 32 -pix_fmt yuv420p -c:a aac -b:a 96k hd720.mp4
printf 'These are notes, not a video.\n' > notes.avi
ls -l
