#!/bin/bash
# Whole builds with the real workers, driven as Orvelantrix drives them (builder_drive):
# the finished folder is read by the project's DVD checker and played with libdvdnav
# along the path a viewer takes. Skipped (exit 77) while a worker program is missing.
set -euo pipefail
: "${ORV_BIN:?}" "${ORV_TEST_BIN:?}" "${ORV_NATIVE_BIN:?}" "${ORV_WINE:?}" "${ORV_TEST_TMP:?}"
export WINEDEBUG=-all
FAILURES=0
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

require_workers

# The pages' clip buttons lie in a row across the frame at rows 160 to 280: one
# button at columns 260 to 460, two at 106 to 306 and 412 to 612.

# build CASE ASPECT SECONDS CLIPS [stop]: clips made, then the build; 1 when it failed.
build() {
  local T=$ORV_TEST_TMP/$1 n
  rm -rf "$T"
  mkdir -p "$T"
  for n in $(seq 1 "$4"); do
    local seconds=$3 kind=""
    [ "${5:-}" = stop ] && [ "$n" = 1 ] && seconds=30 && kind=noisy
    clip "$T/clip$n.mp4" "$2" "$seconds" $((300 + 100 * n)) $kind
  done
  local start=$SECONDS
  if ! "$ORV_WINE" "$ORV_TEST_BIN/builder_drive.exe" "$1" "$(winpath "$T")" ${5:-} > "$T/drive.log" 2>&1; then
    tr -d '\r' < "$T/drive.log"
    echo "FAIL: $1: the build did not end as expected"
    FAILURES=$((FAILURES + 1))
    return 1
  fi
  tr -d '\r' < "$T/drive.log" | grep -E '^(ops|exit|whole|stop)' || true
  echo "$1: built in $((SECONDS - start)) s"
}

# check CASE EXPECTATION...
check() {
  local out=$ORV_TEST_TMP/$1/out
  shift
  if ! "$ORV_NATIVE_BIN/dvdcheck" "$out" "$@" > "$out.check" 2>&1; then
    grep -E 'FAIL|CHECK_VALUE|Zero check|Invalid IFO' "$out.check" || true
    echo "FAIL: dvdcheck $out"
    FAILURES=$((FAILURES + 1))
  fi
  grep -E '^dvdcheck: (path|title)' "$out.check" || true
}

echo "== menus, one page, two clips, PAL 4:3"
if build menus_pal43 4:3 4 2; then
  check menus_pal43 "titlesets 2" "titles 2" "vmgmenus 1" \
    "title 1 chapters 2 vts 1 seconds 4 tolerance 1" "title 2 chapters 2 vts 2 seconds 4 tolerance 1" \
    "vts 1 video pal 4:3 menus yes" "vts 2 video pal 4:3 menus yes" \
    "probe 200 220 1" "probe 510 220 2" "probe 360 220 0" "probe 200 100 0" \
    "press 1 1 1 2 2 1 2 2" \
    "path VMGM press1 VTSM press1 T1C1 T1C2 VMGM press1 VTSM press2 T1C2 VMGM press2 VTSM press1 T2C1 T2C2 VMGM press2 VTSM press2 T2C2 VMGM MENU" \
    jumps
fi

echo "== menus, three pages linked both ways"
if build menus_three_pages 4:3 4 3; then
  check menus_three_pages "titlesets 3" "titles 3" "vmgmenus 3" \
    "vts 3 video pal 4:3 menus yes" "probe 360 220 1" "probe 100 220 0" \
    "press 2 3 1 1 2 2 1 2" \
    "path VMGM press2 VMGM press3 VMGM press1 VTSM press1 T3C1 T3C2 VMGM press2 VMGM press2 VMGM press1 VTSM press2 T1C2 VMGM MENU"
fi

echo "== menus, NTSC 16:9, widescreen and letterbox button groups"
if build menus_ntsc169 16:9 4 2; then
  check menus_ntsc169 "titlesets 2" "titles 2" \
    "vts 1 video ntsc 16:9 menus yes" "vts 2 video ntsc 16:9 menus yes" \
    "probe 200 220 1" "probe 510 220 2" "probe 360 220 0" \
    "press 2 2 1 1" "path VMGM press2 VTSM press2 T2C2 VMGM press1 VTSM press1 T1C1 T1C2 VMGM MENU" jumps
fi

echo "== no menus, three clips"
if build nomenu_three 4:3 3 3; then
  check nomenu_three "titlesets 3" "titles 3" "title 1 chapters 1 seconds 3 tolerance 1" \
    "vts 1 video pal 4:3 menus no" "path T1C1 T2C1 T3C1 STOP"
fi

echo "== stop during a title encode"
LOGS=$(log_dir)
ambrel_mark=$(cat "$LOGS/Ambrel.log" 2>/dev/null | wc -l)
if build menus_pal43_stop 4:3 4 2 stop; then
  # Ambrel watches the stop word itself: it ends with its own code within the grace.
  pid=$(tr -d '\r' < "$ORV_TEST_TMP/menus_pal43_stop/drive.log" | sed -n 's/^builder_pid //p')
  if ! grep -E "^[^[]*\[ *$pid:" "$LOGS/builder.log" | grep -F "'VTS:VTS:Title' ended by itself with 0x80004004" >/dev/null; then
    echo "FAIL: the title encode did not end by itself with 0x80004004"
    grep -E "^[^[]*\[ *$pid:" "$LOGS/builder.log" | grep -E 'stop|ended|terminating' || true
    FAILURES=$((FAILURES + 1))
  fi
  if ! tail -n +$((ambrel_mark + 1)) "$LOGS/Ambrel.log" | grep -F "CUnProtocol - stop requested, Ambrel ends with 0x80004004" >/dev/null; then
    echo "FAIL: Ambrel did not log its own end on the stop word"
    FAILURES=$((FAILURES + 1))
  fi
  vts=$ORV_TEST_TMP/menus_pal43_stop/out/VIDEO_TS
  left=$(ls "$vts" 2>/dev/null | grep -iE '\.(ifo|bup)$' || true)
  if [ -n "$left" ]; then
    echo "FAIL: a cancelled build left: $left"
    FAILURES=$((FAILURES + 1))
  fi
fi

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES failure(s)"
  exit 1
fi
echo "all passed"
