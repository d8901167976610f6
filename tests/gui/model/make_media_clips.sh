#!/bin/bash
# Makes the media test clips with Debian's native ffmpeg into the folder $1, and beside
# each clip what ffprobe reads from it: "<clip>.info" (format duration in seconds, video
# time base) and "<clip>.frames" (best-effort timestamp and key flag of every video frame).
set -euo pipefail
OUT="${1:?clip folder}"
mkdir -p "$OUT" && cd "$OUT"
FF="ffmpeg -v error -y -nostdin"

# 720x576 MPEG-2, 16:9 through sample aspect 64:45, interlaced top field first, MP2 audio.
$FF -f lavfi -i testsrc2=s=720x576:r=25:d=2 -f lavfi -i sine=d=2:r=48000 \
  -vf setsar=64/45 -c:v mpeg2video -flags +ilme+ildct -top 1 -g 12 -bf 0 -b:v 4M -c:a mp2 -f dvd pal169_tff.mpg
# 720x576 MPEG-2, 4:3 through sample aspect 16:15, interlaced bottom field first.
$FF -f lavfi -i testsrc2=s=720x576:r=25:d=2 -f lavfi -i sine=d=2:r=48000 \
  -vf setsar=16/15 -c:v mpeg2video -flags +ilme+ildct -top 0 -g 12 -bf 0 -b:v 4M -c:a mp2 -f dvd pal43_bff.mpg
# A DVD-style PAL program stream as the DVD target makes it: 12-picture groups and a first
# timestamp about half a second in.
$FF -f lavfi -i testsrc2=s=720x576:r=25:d=2 -f lavfi -i sine=d=2:r=48000 -target pal-dvd -g 12 pal_dvd.mpg
# 720x480 H.264 without a sample aspect, progressive, no audio, in Matroska.
$FF -f lavfi -i testsrc2=s=720x480:r=30000/1001:d=2 -vf setsar=0 -c:v libx264 -preset ultrafast -g 15 \
  -pix_fmt yuv420p ntsc_sar0.mkv
# 720x576 MPEG-4 part 2 with square pixels in AVI, PCM audio, a keyframe every 12 frames.
$FF -f lavfi -i testsrc2=s=720x576:r=25:d=2 -f lavfi -i sine=d=2:r=48000 \
  -vf setsar=1 -c:v mpeg4 -q:v 4 -g 12 -bf 0 -c:a pcm_s16le square.avi
# 1080p H.264 in MP4 with B-frames and AAC audio.
$FF -f lavfi -i testsrc2=s=1920x1080:r=25:d=2 -f lavfi -i sine=d=2:r=48000 \
  -c:v libx264 -preset ultrafast -bf 2 -g 25 -pix_fmt yuv420p -c:a aac -b:a 128k hd.mp4
$FF -i hd.mp4 -c copy -movflags +faststart hd_faststart.mp4
# DV, PAL 16:9 and NTSC 4:3.
$FF -f lavfi -i testsrc2=s=720x576:r=25:d=1 -pix_fmt yuv420p -c:v dvvideo -aspect 16:9 pal169.dv
$FF -f lavfi -i testsrc2=s=720x480:r=30000/1001:d=1 -pix_fmt yuv411p -c:v dvvideo -aspect 4:3 ntsc43.dv
# Still pictures; odd.png is 13 pixels wide, so its bitmap rows carry padding.
$FF -f lavfi -i testsrc2=s=320x240 -frames:v 1 still.jpg
$FF -f lavfi -i testsrc2=s=256x200 -frames:v 1 still.png
$FF -f lavfi -i color=c=0x336699:s=16x16 -frames:v 1 -vf scale=13:7 -pix_fmt rgb24 odd.png
$FF -i odd.png -f rawvideo -pix_fmt rgb24 odd.png.rgb
# Dark pictures only (150 of them), and 10 dark pictures before a test pattern.
$FF -f lavfi -i color=c=0x101010:s=160x120:r=25:d=6 -c:v mpeg4 -q:v 2 dark.avi
$FF -f lavfi -i "color=c=black:s=160x120:r=25:d=0.4 [a]; testsrc2=s=160x120:r=25:d=1.6 [b]; [a][b] concat=n=2:v=1:a=0 [out0]" \
  -c:v mpeg4 -q:v 2 -g 25 darkstart.avi
# A resolution change in mid-stream: two MPEG-2 parts joined with continuous timestamps.
$FF -f lavfi -i testsrc2=s=320x240:r=25:d=1 -c:v mpeg2video -g 12 -f mpeg part1.mpg
$FF -f lavfi -i testsrc2=s=640x480:r=25:d=1 -c:v mpeg2video -g 12 -f mpeg part2.mpg
printf "file 'part1.mpg'\nfile 'part2.mpg'\n" > parts.txt
$FF -f concat -safe 0 -i parts.txt -c copy -f mpeg change.mpg && rm -f part1.mpg part2.mpg parts.txt

# Bad inputs: empty, text named .avi, MP4 cut before its index, an index-first MP4 cut in
# its data, and an MPEG stream with a run of damaged bytes in the middle.
: > empty.avi
printf 'This is a text file, not a video.\n' > text.avi
size=$(stat -c %s hd.mp4); head -c $((size * 2 / 5)) hd.mp4 > truncated.mp4
size=$(stat -c %s hd_faststart.mp4); head -c $((size / 2)) hd_faststart.mp4 > truncated_faststart.mp4
python3 - <<'PY'
import random
data = bytearray(open("pal169_tff.mpg", "rb").read())
rnd = random.Random(13)
mid = len(data) // 3
for i in range(mid, mid + 60000):
    data[i] = rnd.randrange(256)
open("damaged.mpg", "wb").write(data)
PY

for clip in pal169_tff.mpg pal_dvd.mpg pal43_bff.mpg ntsc_sar0.mkv square.avi hd.mp4 pal169.dv ntsc43.dv dark.avi darkstart.avi; do
  ffprobe -v error -show_entries format=duration -of csv=p=0 "$clip" > "$clip.info"
  ffprobe -v error -select_streams v:0 -show_entries stream=time_base -of csv=p=0 "$clip" >> "$clip.info"
  # One "key,timestamp" line per frame; side-data sections print lines of their own.
  ffprobe -v error -select_streams v:0 -show_entries frame=key_frame,best_effort_timestamp -of csv=p=0 "$clip" |
    awk -F, '$1 ~ /^[01]$/ && $2 ~ /^-?[0-9]+$/ { print $1 "," $2 }' > "$clip.frames"
done
