#!/bin/bash
# Makes the preview player's test clips with Debian's native ffmpeg into the folder $1:
# four seconds of a moving colour pattern with a tone, in the three kinds of file a user
# brings most (an MPEG-2 program stream, H.264 in MP4, an AVI), and a text file named
# like a video.
set -euo pipefail
OUT="${1:?clip folder}"
mkdir -p "$OUT" && cd "$OUT"
FF="ffmpeg -v error -y -nostdin"
SRC=(-f lavfi -i testsrc2=s=720x576:r=25:d=4 -f lavfi -i sine=f=440:d=4:r=48000)

$FF "${SRC[@]}" -c:v mpeg2video -g 12 -bf 0 -b:v 4M -c:a mp2 -f dvd program.mpg
$FF -f lavfi -i testsrc2=s=640x360:r=25:d=4 -f lavfi -i sine=f=440:d=4:r=48000 \
  -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a aac -b:a 128k h264.mp4
$FF -f lavfi -i testsrc2=s=320x240:r=25:d=4 -f lavfi -i sine=f=440:d=4:r=48000 \
  -c:v mpeg4 -q:v 4 -g 12 -bf 0 -c:a pcm_s16le clip.avi
printf 'This is a text file, not a video.\n' > text.avi
