#!/bin/bash
# Whole builds from the window with the real workers (BurnE2ETest.cpp), one case at a
# time, each checked afterwards by independent readers: the project's DVD checker and
# libdvdnav play the finished folder from first play through every button; a cancelled
# build leaves no IFO or BUP behind; the burned disc image is read through UDF and
# ISO 9660 and holds the folder's VIDEO_TS. Skipped (77) while a worker is missing.
#
# Usage: burn_e2e.sh <burn_window_e2e.exe>
set -uo pipefail
: "${ORV_TEST_TMP:?}" "${ORV_NATIVE_BIN:?}" "${ORV_SOURCE:?}"
exe="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
T="$ORV_TEST_TMP"
FAILURES=0
fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}
[ -x "$ORV_NATIVE_BIN/dvdcheck" ] || { echo "skipped: no dvdcheck"; exit 77; }

run() {
  echo "== $1"
  bash "$here/burn_window_test.sh" --with-workers "$exe" --gtest_color=no --gtest_filter="BurnWindow.$1"
  local rc=$?
  [ $rc = 77 ] && exit 77
  [ $rc = 0 ] || fail "$1 (exit $rc)"
  return $rc
}

# Two PAL 4:3 clips of 4 s in a project left at its default NTSC: 4:3 titles. The root
# menu has a button for each clip, and each clip's page one button that plays it from
# its start.
if run BuildsTheFolder; then
  if ! "$ORV_NATIVE_BIN/dvdcheck" "$T/dvd" "titlesets 2" "titles 2" "vmgmenus 1" \
      "title 1 chapters 1 vts 1 seconds 4 tolerance 1" "title 2 chapters 1 vts 2 seconds 4 tolerance 1" \
      "vts 1 video ntsc 4:3 menus yes" "vts 2 video ntsc 4:3 menus yes" \
      "press 1 1 2 1" "path VMGM press1 VTSM press1 T1C1 VMGM press2 VTSM press1 T2C1 VMGM MENU" \
      jumps > "$T/dvd.check" 2>&1; then
    cat "$T/dvd.check"
    fail "dvdcheck of the folder"
  fi
  grep -E '^dvdcheck: (path|title)' "$T/dvd.check" || true
fi

if run PausesResumesAndCancelsMidTitle; then
  left=$(ls "$T/cancelled/VIDEO_TS" 2>/dev/null | grep -iE '\.(ifo|bup)$' || true)
  [ -z "$left" ] || fail "the cancelled build left: $left"
fi

if run BuildsAndBurnsToARewritableDiscHoldingData; then
  iso="$T/discs/disc_R.iso"
  grep -q "blank done" "$iso.log" 2>/dev/null || fail "the disc holding data was not erased first"
  label="$("$ORV_NATIVE_BIN/orv_dvdcheck" label "$iso" 2>/dev/null | sed -n 's/^udf-label //p')"
  case "$label" in DVD_*) ;; *) fail "the disc's label is '$label', not the default DVD_<date>" ;; esac
  # shellcheck source=../../platform/starburn/check_disc_image.sh
  source "$ORV_SOURCE/tests/platform/starburn/check_disc_image.sh"
  check_disc_image "$iso" "$T/burned" "$label" || fail "the disc image does not hold the folder"
  xorriso -indev "$iso" -ls / 2>/dev/null | grep "VIDEO_TS" >/dev/null || fail "the image lists no VIDEO_TS"
fi

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES failure(s)"
  exit 1
fi
echo "all passed"
