#!/bin/bash
# Benchmark (not part of the test run): the whole build of a two-clip disc with menus
# (PAL 16:9, 1080p H.264 sources of SECONDS each) through builder.exe and the real
# workers, against Debian's native "ffmpeg -target pal-dvd" transcodes of the same two
# clips one after the other, in one run; prints both wall times and their ratio.
# Authoring (Tessel, Lorim and the menus) runs beside the encodes through pipes, so the
# build should cost little more than its encodes.
#
#   [ROUNDS=n] bash tests/builder/bench_author.sh [BUILD_DIR] [SECONDS] [SCRATCH_DIR]
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD=$(cd "${1:-$HERE/../../build}" && pwd)
SECONDS_EACH=${2:-90}
ROUNDS=${ROUNDS:-2}
D=${3:-$BUILD/tests/tmp/bench_author}
WINE=$HERE/../wine-run.sh
export WINEDEBUG=-all ORV_BIN_DIR=$BUILD/bin
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | sed 's|/|\\|g')"; }
for program in builder.exe Ambrel.exe Lorim.exe Tessel.exe defs.dat; do
  [ -e "$BUILD/bin/$program" ] || { echo "no $BUILD/bin/$program"; exit 1; }
done
rm -rf "$D"
mkdir -p "$D"

for n in 1 2; do
  ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=size=1920x1080:rate=25" \
    -f lavfi -i "sine=frequency=$((400 + 200 * n)):sample_rate=48000" -t "$SECONDS_EACH" \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 160k -y "$D/clip$n.mp4"
done
cat "$D"/clip*.mp4 > /dev/null  # both sides read from a warm cache
now() { date +%s.%N; }
min() { echo "if ($1 < $2) $1 else $2" | bc -l; }

# Rounds alternate the two sides, and the best time of each counts, so that a machine
# busy with other work for a while weighs on both alike.
native=1000000
build=1000000
whole=1000000
for round in $(seq 1 "$ROUNDS"); do
  t0=$(now)
  for n in 1 2; do
    ffmpeg -hide_banner -loglevel error -i "$D/clip$n.mp4" -target pal-dvd -aspect 16:9 -y "$D/native$n.mpg"
  done
  t1=$(now)
  rm -rf "$D/out"
  "$WINE" "$BUILD/tests/bin/builder_drive.exe" menus_pal169 "$(winpath "$D")" > "$D/drive.log" 2>&1 || {
    tr -d '\r' < "$D/drive.log"
    echo "the build failed"
    exit 1
  }
  t2=$(now)
  # builder.exe's own run, from its start to its end (the driver's page pictures and
  # description are Orvelantrix's work, not the build's).
  b=$(echo "$(tr -d '\r' < "$D/drive.log" | sed -n 's/^elapsed_ms //p') / 1000" | bc -l)
  printf 'round %d: native %.1f s, build %.1f s\n' "$round" "$(echo "$t1 - $t0" | bc -l)" "$b"
  native=$(min "$native" "$(echo "$t1 - $t0" | bc -l)")
  whole=$(min "$whole" "$(echo "$t2 - $t1" | bc -l)")
  build=$(min "$build" "$b")
done
printf 'clips: 2 x %d s, 1920x1080 H.264\n' "$SECONDS_EACH"
printf 'native ffmpeg -target pal-dvd, both clips: %.1f s\n' "$native"
printf 'whole build (menus, titles, authoring):    %.1f s (%.1f s with the driver)\n' "$build" "$whole"
printf 'ratio build / native: %.2fx (target <= 1.15x)\n' "$(echo "$build / $native" | bc -l)"
du -sh "$D/out/VIDEO_TS" "$D"/native*.mpg
