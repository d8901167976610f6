#!/bin/bash
# Benchmark (not part of the test run): Tessel's import of a program stream of more than
# 1 GB against a plain copy of the same file on the same disk, in one run, printed as a
# throughput ratio; and the navigation-pack fix-up timed at two sizes.
#
#   bash tests/workers/tessel/bench_import.sh [BUILD_DIR] [SCRATCH_DIR]
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD=$(cd "${1:-$HERE/../../../build}" && pwd)
export ORV_BIN=$BUILD/bin ORV_TEST_BIN=$BUILD/tests/bin ORV_NATIVE_BIN=$BUILD/native/bin
export ORV_WINE=$HERE/../../wine-run.sh ORV_TEST_TMP=${2:-$BUILD/tests/tmp/bench_import}
source "$HERE/tessel_lib.sh"
D=$ORV_TEST_TMP
rm -rf "$D"
mkdir -p "$D"

clip "$D/c.mpg" pal 4:3 6
"$ORV_NATIVE_BIN/psrepeat" "$D/c.mpg" 1100 3600 "$D/long.mpg"
bytes=$(stat -c %s "$D/long.mpg")
cat > "$D/vts.xml" <<XML
<dvd dest="$(winpath "$D/out")">
<titleset>
<titles>
<video format="pal" aspect="4:3"/>
<pgc>
<vob file="$(winpath "$D/long.mpg")"/>
<post>exit;</post>
</pgc>
</titles>
</titleset>
</dvd>
XML
sed "s|$(winpath "$D/long.mpg" | sed 's|\\|\\\\|g')|\\&amp;@PIPE@|; s|$(winpath "$D/out" | sed 's|\\|\\\\|g')|$(winpath "$D/piped" | sed 's|\\|\\\\|g')|" "$D/vts.xml" > "$D/vts-pipe.xml"
now() { date +%s.%N; }
cat "$D/long.mpg" > /dev/null  # both runs read from the same warm cache

t0=$(now)
cp "$D/long.mpg" "$D/copy.mpg"
sync -f "$D/copy.mpg"
t1=$(now)
rm -f "$D/copy.mpg"
t2=$(now)
tessel "$D/vts.xml" 0x00000000
sync -f "$D/out/VIDEO_TS/VTS_01_1.VOB"
t3=$(now)
rm -rf "$D/out"
t4=$(now)
tessel "$D/vts-pipe.xml" 0x00000000 "$D/long.mpg"
sync -f "$D/piped/VIDEO_TS/VTS_01_1.VOB"
t5=$(now)

awk -v b="$bytes" -v c="$(echo "$t1 - $t0" | bc)" -v t="$(echo "$t3 - $t2" | bc)" -v p="$(echo "$t5 - $t4" | bc)" 'BEGIN {
  printf "input %.2f GB\n", b / 1e9
  printf "plain copy:    %.2f s, %.0f MB/s\n", c, b / c / 1e6
  printf "Tessel import: %.2f s, %.0f MB/s (whole run: start, import, IFO, fix-up)\n", t, b / t / 1e6
  printf "import / copy throughput ratio: %.2f (target at least 0.5)\n", c / t
  printf "Tessel import through a pipe: %.2f s, %.0f MB/s, ratio to the copy %.2f\n", p, b / p / 1e6, c / p
}'
"$ORV_WINE" "$ORV_TEST_BIN/navpack_bench.exe" 100000 | tr -d '\r'
rm -rf "$D"
