#!/bin/bash
# Benchmark, not part of the test run: making and writing the disc image of a
# DVD-Video folder against a plain copy of that folder, both through Wine, and
# the ratio of their speeds (target: at least 0.5).
#   bash tests/platform/starburn/bench_image.sh [build-dir] [megabytes]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
BUILD="${1:-$ROOT/build}"
MB="${2:-1000}"
# In memory when there is room, so that the disk's write-back does not decide the figures.
BASE="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ "$(df -Pm /dev/shm | awk 'NR==2{print $4}')" -gt $(( MB * 5 )) ]; then BASE=/dev/shm; fi
WORK="$(mktemp -d "$BASE/sb_bench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
# Two title sets of five chapters; sectors per chapter for the size asked.
SECTORS=$(( MB * 1000000 / 2048 / 10 ))
python3 "$ROOT/tests/platform/starburn/make_video_ts.py" "$WORK/dvd" --chapters 5,5 --sectors "$SECTORS"
winpath() { echo "Z:${1//\//\\}"; }
"$ROOT/tests/wine-run.sh" "$BUILD/tests/bin/sb_bench.exe" "$(winpath "$WORK/dvd/VIDEO_TS")" "$(winpath "$WORK")" 5
