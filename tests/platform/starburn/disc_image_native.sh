#!/bin/bash
# Disc images of the fixture folders, written by the image writer and read back by
# independent tools (check_disc_image.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/check_disc_image.sh"
T="$ORV_TEST_TMP"
FIX="$ORV_BUILD/tests/fixtures"
winpath() { echo "Z:${1//\//\\}"; }
for name in dvd_small dvd_unpatched; do
  iso="$T/$name.iso"
  "$ORV_WINE" "$ORV_TEST_BIN/sb_mkimage.exe" "$(winpath "$FIX/$name/VIDEO_TS")" "$(winpath "$iso")" "Test Disc" --patch \
    || { echo "FAIL: sb_mkimage $name" >&2; exit 1; }
  if [ "$name" = dvd_small ]; then
    check_disc_image "$iso" "$FIX/$name" "Test Disc" || { echo "FAIL: image of $name" >&2; exit 1; }
  else
    # Patched title-set sectors differ from the folder's IFO bytes; titles and
    # chapters must still be the folder's.
    "$ORV_NATIVE_BIN/orv_dvdcheck" titles "$FIX/$name" >"$T/folder.txt" 2>/dev/null
    "$ORV_NATIVE_BIN/orv_dvdcheck" titles "$iso" >"$T/image.txt" 2>/dev/null
    diff -u "$T/folder.txt" "$T/image.txt" || { echo "FAIL: titles of $name" >&2; exit 1; }
    udfinfo "$iso" | grep -x 'udfrev=1.02' >/dev/null || { echo "FAIL: udfinfo $name" >&2; exit 1; }
  fi
done
echo "disc images read back correctly"
