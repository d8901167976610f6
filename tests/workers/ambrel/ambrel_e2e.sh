#!/bin/bash
# End to end: clips made now by Debian's native ffmpeg are encoded by Ambrel.exe (under
# Wine, started the way Builder starts it) into a pipe or a file; the results are checked
# with ffprobe and our own program-stream reader.
set -uo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TMP="${ORV_TEST_TMP:-/tmp/ambrel_e2e}"
BIN="${ORV_TEST_BIN:-$HERE/../../../build/tests/bin}"
WINE="${ORV_WINE:-$HERE/../../wine-run.sh}"
CHECK="python3 $HERE/check_dvd_stream.py"
mkdir -p "$TMP" && cd "$TMP" || exit 1
rm -f ./*.vob ./*.log
winpath() { echo "Z:$(readlink -f "$1" | sed 's|/|\\|g')"; }
FAILED=0
fail() { echo "FAIL: $*"; FAILED=$((FAILED + 1)); }
ff() { ffmpeg -hide_banner -loglevel error -y "$@" || fail "making a clip: ffmpeg $*"; }

# ---- clips (a few seconds each)
SRC="testsrc2=rate=30000/1001:duration=3"
ff -f lavfi -i "$SRC:size=1920x1080" -f lavfi -i "sine=f=440:r=44100:d=3" \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ac 2 h264_1080.mp4
ff -f lavfi -i "testsrc2=size=640x480:rate=24:duration=3" -f lavfi -i "sine=f=660:r=32000:d=3" \
   -c:v mpeg4 -q:v 4 -c:a mp2 -ac 1 -b:a 96k mpeg4.avi
ff -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=3" -f lavfi -i "sine=f=550:r=48000:d=3" \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac wide_720p.mp4
ff -f lavfi -i "testsrc2=size=1920x800:rate=24000/1001:duration=3" -f lavfi -i "sine=f=550:r=48000:d=3" \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac scope.mp4
ff -f lavfi -i "testsrc2=size=720x576:rate=25:duration=3" -f lavfi -i "sine=f=330:r=48000:d=3" \
   -c:v mpeg2video -flags +ildct+ilme -top 0 -b:v 5M -c:a mp2 interlaced_bff.mpg
ff -f lavfi -i "testsrc2=size=1920x1080:rate=30000/1001:duration=3" -f lavfi -i "sine=f=330:r=48000:d=3" \
   -vf "tinterlace=interleave_top,fieldorder=tff" -c:v libx264 -preset ultrafast -flags +ildct+ilme \
   -x264-params tff=1 -pix_fmt yuv420p -c:a aac interlaced_tff.mp4
ff -f lavfi -i "testsrc2=size=854x480:rate=30:duration=3" -c:v libx264 -preset ultrafast -pix_fmt yuv420p silent.mp4
ff -f lavfi -i "testsrc2=size=720x480:rate=1" -frames:v 1 menu.bmp
ff -f lavfi -i "sine=f=880:r=44100:d=3" -ac 2 menu.wav
# A flash and a beep at 2.0 s, with a variable frame rate (every fifth frame dropped) and
# the video starting 0.4 s after the audio; and a clip whose audio starts 0.3 s late.
ff -f lavfi -i "color=black:size=640x360:rate=30:duration=4" -f lavfi -i "anullsrc=r=48000:cl=stereo:d=4" \
   -f lavfi -i "sine=f=1000:r=48000:d=0.5" \
   -filter_complex "[0]drawbox=c=white:t=fill:enable='between(t,1.6,2.1)',select='mod(n\,5)',setpts=PTS+0.4/TB[v];[2]adelay=2000|2000,aformat=channel_layouts=stereo[b];[1][b]amix=inputs=2:duration=first:normalize=0[a]" \
   -map "[v]" -map "[a]" -fps_mode vfr -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac sync_vfr.mp4
ff -f lavfi -i "color=black:size=640x360:rate=25:duration=4" -f lavfi -i "anullsrc=r=48000:cl=stereo:d=4" \
   -f lavfi -i "sine=f=1000:r=48000:d=0.5" \
   -filter_complex "[0]drawbox=c=white:t=fill:enable='between(t,2.0,2.5)'[v];[2]adelay=1700|1700,aformat=channel_layouts=stereo[b];[1][b]amix=inputs=2:duration=first:normalize=0,asetpts=PTS+0.3/TB[a]" \
   -map "[v]" -map "[a]" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac sync_late_audio.mp4

MP4="demuxer=mov,mp4,m4a,3gp,3g2,mj2"
# run NAME [runner arguments...]: Ambrel's result line goes to NAME.log
run() {
  local name="$1"; shift
  "$WINE" "$BIN/ambrel_job_runner.exe" "$@" >"$name.log" 2>&1
  cat "$name.log"
  grep -q '^exit=' "$name.log" || fail "$name: the runner printed no result"
}
expect_exit() { grep -q "^exit=$2 " "$1.log" || fail "$1: exit code is not $2 ($(grep -o 'exit=[^ ]*' "$1.log"))"; }
check() { echo "== $1"; $CHECK "$1.vob" "${@:2}" || fail "$1: stream check"; }

# ---- titles
run h264_pal job=title "out=$(winpath .)\\h264_pal.vob" via=pipe tv=pal aspect=3 "clip=$(winpath h264_1080.mp4)" "$MP4" codec=h264 vstream=0 astream=1
expect_exit h264_pal 0x00000000
check h264_pal --tv pal --aspect 16:9 --frames 75
# Mode 2: the total is the clip's size, the position where the last read ended.
size=$(stat -c %s h264_1080.mp4)
pos=$(sed -n 's/.*position=\([0-9]*\) total=.*/\1/p' h264_pal.log)
grep -q " total=$size " h264_pal.log || fail "h264_pal: progress total is not the clip's size ($size)"
[ -n "$pos" ] && [ "$pos" -ge $((size * 9 / 10)) ] && [ "$pos" -le "$size" ] || fail "h264_pal: progress position $pos"

run avi_ntsc job=title "out=$(winpath .)\\avi_ntsc.vob" via=file tv=ntsc aspect=2 "clip=$(winpath mpeg4.avi)" demuxer=avi codec=mpeg4 vstream=0 astream=1
expect_exit avi_ntsc 0x00000000
check avi_ntsc --tv ntsc --aspect 4:3 --frames 90

run letterbox_43 job=title "out=$(winpath .)\\letterbox_43.vob" via=pipe tv=ntsc aspect=2 "clip=$(winpath wide_720p.mp4)" "$MP4" codec=h264 lbtop=60 lbbottom=60
expect_exit letterbox_43 0x00000000
check letterbox_43 --tv ntsc --aspect 4:3 --black-rows 60 60

run letterbox_169 job=title "out=$(winpath .)\\letterbox_169.vob" via=file tv=pal aspect=3 "clip=$(winpath scope.mp4)" "$MP4" codec=h264 lbtop=48 lbbottom=48
expect_exit letterbox_169 0x00000000
check letterbox_169 --tv pal --aspect 16:9 --black-rows 48 48 --frames 75

run interlaced_bff job=title "out=$(winpath .)\\interlaced_bff.vob" via=pipe tv=pal aspect=2 "clip=$(winpath interlaced_bff.mpg)" demuxer=mpeg codec=mpeg2video vstream=0 astream=1 interlaced=1 field=2
expect_exit interlaced_bff 0x00000000
check interlaced_bff --tv pal --aspect 4:3 --scan bff --frames 75

run interlaced_tff job=title "out=$(winpath .)\\interlaced_tff.vob" via=pipe tv=ntsc aspect=3 "clip=$(winpath interlaced_tff.mp4)" "$MP4" codec=h264 interlaced=1 field=1
expect_exit interlaced_tff 0x00000000
check interlaced_tff --tv ntsc --aspect 16:9 --scan tff --frames 90

run no_audio job=title "out=$(winpath .)\\no_audio.vob" via=pipe tv=ntsc aspect=3 "clip=$(winpath silent.mp4)" "$MP4" codec=h264 vstream=0 astream=-1
expect_exit no_audio 0x00000000
check no_audio --tv ntsc --aspect 16:9 --audio no --frames 90

# ---- a menu background: a still picture read again for every frame, with a short sound
run menu job=menu "out=$(winpath .)\\menu.vob" via=pipe tv=ntsc aspect=2 "image=$(winpath menu.bmp)" "sound=$(winpath menu.wav)" frames=300
expect_exit menu 0x00000000
check menu --tv ntsc --aspect 4:3 --frames 300
opens=$(sed -n 's/.*position=\([0-9]*\).*/\1/p' menu.log)
# Mode 1 counts the opens: the sound once, the picture once per source frame (25 a second).
[ -n "$opens" ] && [ "$opens" -ge 250 ] && [ "$opens" -le 262 ] || fail "menu: $opens opens counted, expected about 252"

# ---- sync over the title: the flash and the beep stay together
sync_check() {
  local name="$1" frame="$2"
  local v a
  v=$(ffmpeg -hide_banner -nostats -i "$name.vob" -vf "blackdetect=d=0.2:pix_th=0.3" -an -f null - 2>&1 | sed -n 's/.*black_end:\([0-9.]*\).*/\1/p' | head -1)
  a=$(ffmpeg -hide_banner -nostats -i "$name.vob" -af "silencedetect=n=-30dB:d=0.2" -vn -f null - 2>&1 | sed -n 's/.*silence_end: \([0-9.]*\).*/\1/p' | head -1)
  echo "$name: flash at $v s, beep at $a s"
  python3 -c "import sys; v,a,f=map(float,sys.argv[1:]); sys.exit(0 if abs(v-a)<=f else 1)" "${v:-0}" "${a:-99}" "$frame" \
    || fail "$name: flash at ${v:-?} and beep at ${a:-?} are more than a frame apart"
}
run sync_vfr job=title "out=$(winpath .)\\sync_vfr.vob" via=pipe tv=pal aspect=3 "clip=$(winpath sync_vfr.mp4)" "$MP4" codec=h264
expect_exit sync_vfr 0x00000000
check sync_vfr --tv pal --aspect 16:9
sync_check sync_vfr 0.040
run sync_late_audio job=title "out=$(winpath .)\\sync_late_audio.vob" via=pipe tv=ntsc aspect=3 "clip=$(winpath sync_late_audio.mp4)" "$MP4" codec=h264
expect_exit sync_late_audio 0x00000000
check sync_late_audio --tv ntsc --aspect 16:9
sync_check sync_late_audio 0.034

# ---- pause, stop and a missing progress item
run stop_paused job=title "out=$(winpath .)\\stop_paused.vob" via=pipe tv=pal aspect=3 "clip=$(winpath h264_1080.mp4)" "$MP4" codec=h264 pause_ms=0 stop_ms=1500
expect_exit stop_paused 0x80004004
ms=$(sed -n 's/.*stop_to_exit_ms=\([0-9-]*\).*/\1/p' stop_paused.log)
[ -n "$ms" ] && [ "$ms" -ge 0 ] && [ "$ms" -le 2000 ] || fail "stop_paused: Ambrel ended $ms ms after the stop, expected within about a second"

run no_progress job=title "out=$(winpath .)\\no_progress.vob" via=pipe tv=pal aspect=2 "clip=$(winpath mpeg4.avi)" demuxer=avi codec=mpeg4 progress=none
expect_exit no_progress 0x00000000

echo "ambrel_e2e: $FAILED failures"
[ "$FAILED" -eq 0 ]
