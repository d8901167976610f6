#!/bin/bash
# Builder's burn job starts Pyrix, which burns the fixture folder onto a blank
# virtual DVD-R; the disc's image is then read back by independent tools. Then a
# DVD-RW with data is erased and burned in one run (Pyrix started as the burn job
# starts it, first operation 3), with both operations' progress.
set -euo pipefail
source "$ORV_SOURCE/tests/platform/starburn/check_disc_image.sh"
T="$ORV_TEST_TMP"
rm -rf "$T/pyrix" && mkdir -p "$T/pyrix"
FIX="$ORV_BUILD/tests/fixtures/dvd_small"
winpath() { echo "Z:${1//\//\\}"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
burnjob() { "$ORV_WINE" "$ORV_TEST_BIN/pyrix_burnjob.exe" "$(winpath "$T/pyrix")" "$(winpath "$FIX")\\" "$@" | tr -d '\r'; }

printf '[R:]\r\nDiscType=5\r\nImage=%s\r\n[S:]\r\nDiscType=7\r\nSpeeds=2770,5540\r\nEraseMs=1200\r\nImage=%s\r\n' \
  "$(winpath "$T/pyrix/disc_R.iso")" "$(winpath "$T/pyrix/disc_S.iso")" >"$T/pyrix/StarBurn.ini"

echo "== blank DVD-R in R:, burned by Builder's burn job"
out="$(burnjob R: --builder --label "Test Disc")"
echo "$out"
grep -qx 'exit 0x00000000' <<<"$out" || fail "Builder and Pyrix did not burn the DVD-R"
grep -qx 'current 0' <<<"$out" || fail "operation 0 not marked"
grep -qx 'op0 total 100 position 100 updates [0-9]*' <<<"$out" || fail "burn progress"
check_disc_image "$T/pyrix/disc_R.iso" "$FIX" "Test Disc" || fail "the DVD-R's image"

echo "== DVD-RW with data in S:, erased first"
head -c 1048576 /dev/urandom >"$T/pyrix/disc_S.iso"
out="$(burnjob S: --erase)"
echo "$out"
grep -qx 'exit 0x00000000' <<<"$out" || fail "Pyrix did not erase and burn the DVD-RW"
[ "$(echo "$out" | grep '^current' | tr '\n' ' ')" = "current 3 current 4 " ] || fail "operations 3 then 4"
grep -Eqx 'op3 total 294 position 294 updates [2-9][0-9]*' <<<"$out" || fail "erase progress"
grep -qx 'op4 total 100 position 100 updates [0-9]*' <<<"$out" || fail "burn progress after the erase"
grep -q 'blank quick' < <(head -c 12 "$T/pyrix/disc_S.iso.log") || fail "the disc was not erased first"
check_disc_image "$T/pyrix/disc_S.iso" "$FIX" "Orvelantrix" || fail "the DVD-RW's image"
echo "Pyrix burned both discs"
