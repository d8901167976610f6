#!/bin/bash
# Benchmark (not part of the test run): Ambrel.exe under Wine, started as Builder starts
# it and writing into a pipe, against Debian's native `ffmpeg -target pal-dvd` on the same
# clips, one run each; prints the wall times and their ratio (target: at most 1.1).
#   bash tests/workers/ambrel/bench_ambrel.sh [seconds of clip, default 30]
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../../.." && pwd)"
SECONDS_OF_CLIP="${1:-30}"
TMP="${TMPDIR:-/tmp}/ambrel_bench"
export WINEPREFIX="${WINEPREFIX:-/var/cache/orvelantrix/wine}" WINEARCH=win32 WINEDEBUG=-all
mkdir -p "$TMP"
cd "$TMP"
winpath() { echo "Z:$(readlink -f "$1" | sed 's|/|\\|g')"; }
now() { date +%s.%N; }

ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=1920x1080:rate=30000/1001:duration=$SECONDS_OF_CLIP" \
  -f lavfi -i "sine=f=440:r=44100:d=$SECONDS_OF_CLIP" -c:v libx264 -preset veryfast -pix_fmt yuv420p \
  -c:a aac -ac 2 bench_1080p.mp4
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=720x576:rate=25:duration=$SECONDS_OF_CLIP" \
  -f lavfi -i "sine=f=440:r=48000:d=$SECONDS_OF_CLIP" -c:v libx264 -preset veryfast -pix_fmt yuv420p \
  -c:a aac -ac 2 bench_576p.mp4

# The Wine session is started once beforehand, as it is during a build.
wineserver -p >/dev/null 2>&1 </dev/null || true
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

printf '%-12s %10s %10s %7s\n' clip native_s ambrel_s ratio
for clip in bench_1080p bench_576p; do
  t0=$(now)
  ffmpeg -hide_banner -loglevel error -y -i "$clip.mp4" -target pal-dvd "$clip.native.mpg"
  t1=$(now)
  "$ROOT/tests/wine-run.sh" "$ROOT/build/tests/bin/ambrel_job_runner.exe" job=title via=pipe tv=pal aspect=3 \
    "out=$(winpath .)\\$clip.ambrel.vob" "clip=$(winpath "$clip.mp4")" demuxer=mov,mp4,m4a,3gp,3g2,mj2 codec=h264 \
    >"$clip.ambrel.log"
  t2=$(now)
  grep -q '^exit=0x00000000 ' "$clip.ambrel.log" || { cat "$clip.ambrel.log"; echo "Ambrel failed"; exit 1; }
  python3 -c "import sys; n=float(sys.argv[2])-float(sys.argv[1]); a=float(sys.argv[3])-float(sys.argv[2]); print('%-12s %10.2f %10.2f %7.2f' % (sys.argv[4], n, a, a/n))" \
    "$t0" "$t1" "$t2" "$clip"
done
