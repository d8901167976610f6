#!/bin/bash
# End to end under Wine: a menu stream made by the native ffmpeg from a still picture, piped
# through one Lorim and through a chain of two (as Builder runs them for two button groups),
# checked pack by pack and decoded by the native ffmpeg/ffprobe.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TMP="${ORV_TEST_TMP:?}"
WINE="${ORV_WINE:?}"
HOST="${ORV_TEST_BIN:?}/lorim_chain_host.exe"
CHECK="python3 $HERE/check_menu_stream.py"
mkdir -p "$TMP" && cd "$TMP" && rm -f ./*.mpg ./*.gray ./*.txt
win() { winepath -w "$TMP/$1"; }

GROUP0="100,50,200,90;300,50,400,90"
GROUP1="100,300,260,360"

ffmpeg -v error -y -f lavfi -i "color=c=0x102040:s=720x576" -frames:v 1 still.png
ffmpeg -v error -y -loop 1 -i still.png -f lavfi -i "anullsrc=r=48000:cl=stereo" -t 3 \
  -target pal-dvd -aspect 4:3 menu.mpg

run_host() {  # output mode group...
  local out="$1" mode="$2"
  shift 2
  "$WINE" "$HOST" "$(win menu.mpg)" "$(win "$out")" "$mode" "$@" | tr -d '\r'
}

# Decodes the subtitle stream of id $2 in $1 over the video; the pixels it changes must be
# the outlines $3.
check_decode() {
  local file="$1" id="$2" rects="$3"
  ffmpeg -v error -y -i "$file" -filter_complex "[0:v][0:i:$id]overlay,format=gray[v]" -map "[v]" \
    -frames:v 20 -f rawvideo overlay.gray 2>decode.txt
  ffmpeg -v error -y -i "$file" -map 0:v -vf format=gray -frames:v 20 -f rawvideo plain.gray
  if [ -s decode.txt ]; then echo "FAIL: decoding reported:"; cat decode.txt; exit 1; fi
  $CHECK pixels overlay.gray plain.gray 10 "$rects"
}

check_probe() {  # file, expected subpicture stream ids
  local file="$1"
  shift
  ffprobe -v error -show_entries stream=codec_name,id -of csv=p=0 "$file" >probe.txt 2>probe-err.txt
  ffprobe -v error -select_streams s -show_frames "$file" >/dev/null 2>>probe-err.txt
  if [ -s probe-err.txt ]; then echo "FAIL: ffprobe reported:"; cat probe-err.txt; exit 1; fi
  for id in "$@"; do
    grep -qx "dvd_subtitle,$id" probe.txt || { echo "FAIL: no dvd_subtitle stream $id"; cat probe.txt; exit 1; }
  done
}

echo "== one group, Builder's images"
run_host one.mpg builder "$GROUP0"
$CHECK packs menu.mpg one.mpg 1
check_probe one.mpg 0x20

echo "== one group, outlines visible in the plain picture"
run_host one-visible.mpg visible "$GROUP0"
$CHECK packs menu.mpg one-visible.mpg 1
check_probe one-visible.mpg 0x20
check_decode one-visible.mpg 0x20 "$GROUP0"

echo "== chain of two processes, two button groups"
run_host two.mpg builder "$GROUP0" "$GROUP1"
$CHECK packs menu.mpg two.mpg 2
check_probe two.mpg 0x20 0x21

run_host two-visible.mpg visible "$GROUP0" "$GROUP1"
$CHECK packs menu.mpg two-visible.mpg 2
check_decode two-visible.mpg 0x20 "$GROUP0"
check_decode two-visible.mpg 0x21 "$GROUP1"
echo "lorim_e2e: all checks passed"
