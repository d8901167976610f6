#!/bin/bash
# Makes what the preview player's tests play, in the folder $1: in clips/, four seconds
# of a moving colour pattern with a tone in the three kinds of file a user brings most
# (an MPEG-2 program stream, H.264 in MP4, an AVI) and a text file named like a video,
# all by Debian's native ffmpeg; in home/, an ALSA configuration that sends the sound to
# the null device (the tests run with that folder as HOME).
set -euo pipefail
OUT="${1:?data folder}"
rm -rf "$OUT/clips"
mkdir -p "$OUT/clips" "$OUT/home"
printf 'pcm.!default { type null }\n' > "$OUT/home/.asoundrc"
cd "$OUT/clips"
FF="ffmpeg -v error -y -nostdin"
TONE=(-f lavfi -i sine=f=440:d=4:r=48000)

$FF -f lavfi -i testsrc2=s=720x576:r=25:d=4 "${TONE[@]}" \
  -c:v mpeg2video -g 12 -bf 0 -b:v 4M -c:a mp2 -f dvd program.mpg
$FF -f lavfi -i testsrc2=s=640x360:r=25:d=4 "${TONE[@]}" \
  -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a aac -b:a 128k h264.mp4
$FF -f lavfi -i testsrc2=s=320x240:r=25:d=4 "${TONE[@]}" \
  -c:v mpeg4 -q:v 4 -g 12 -bf 0 -c:a pcm_s16le clip.avi
printf 'This is a text file, not a video.\n' > text.avi
