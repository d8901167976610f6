#!/bin/bash
# Benchmark (run by hand, not part of the test run): importing a 1080p H.264 clip
# (analysis plus thumbnail) against the native ffprobe plus a one-frame ffmpeg thumbnail
# of the same clip, in one run. Target: at most 2x the native time and under 0.5 s.
# Usage: bench_media.sh [build folder]
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${1:-$HERE/../../../build}"
BUILD="$(cd "$BUILD" && pwd)"
WINE="$HERE/../../wine-run.sh"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
cd "$TMP"

ffmpeg -v error -y -nostdin -f lavfi -i testsrc2=s=1920x1080:r=25:d=10 -f lavfi -i sine=d=10:r=48000 \
  -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p -c:a aac -b:a 128k clip.mp4
cat clip.mp4 > /dev/null
export ORV_BIN_DIR="$BUILD/bin"
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true   # Wine's services up before timing

now() { date +%s.%N; }
t0=$(now)
ffprobe -v error -show_format -show_streams clip.mp4 > /dev/null
ffmpeg -v error -y -nostdin -i clip.mp4 -frames:v 1 thumb.png
t1=$(now)
native=$(echo "$t1 - $t0" | bc -l)

t2=$(now)
out=$("$WINE" "$BUILD/tests/bin/media_bench.exe" "$(winepath -w clip.mp4 2>/dev/null)" | tr -d '\r')
t3=$(now)
ours=$(echo "$out" | sed -n 's/.*import_seconds=\([0-9.]*\).*/\1/p')
wall=$(echo "$t3 - $t2" | bc -l)

printf 'clip: 1920x1080 H.264, 10 s, %s bytes\n' "$(stat -c %s clip.mp4)"
printf 'native ffprobe + one-frame ffmpeg thumbnail: %.3f s\n' "$native"
printf 'import (analysis + thumbnail) under Wine:   %.3f s  (%s)\n' "$ours" "$out"
printf 'the Wine process with start-up:             %.3f s\n' "$wall"
printf 'ratio import / native: %.2f (target <= 2.0, import < 0.5 s)\n' "$(echo "$ours / $native" | bc -l)"
