#!/bin/bash
# scripts/run.sh on a machine without a display: the demonstration builds its disc, the
# disc checks out, and the screenshots of every step are left beside it.
set -euo pipefail
: "${ORV_TEST_TMP:?}" "${ORV_SOURCE:?}"
out="$ORV_TEST_TMP/demo"
set +e
env -u DISPLAY ORV_RUN_NO_BUILD=1 ORV_DEMO_DIR="$out" bash "$ORV_SOURCE/scripts/run.sh" >"$ORV_TEST_TMP/run.log" 2>&1
rc=$?
set -e
cat "$ORV_TEST_TMP/run.log"
[ $rc = 0 ] || { echo "FAIL: run.sh ended with $rc"; exit 1; }
grep -q "the demonstration passed" "$ORV_TEST_TMP/run.log" || { echo "FAIL: run.sh did not say it passed"; exit 1; }
for shot in 1_video_step 2_clips_added 3_menu_step 4_burn_step 5_building 6_done 7_after; do
  [ -s "$out/$shot.png" ] || { echo "FAIL: no screenshot $shot"; exit 1; }
done
[ -f "$out/dvd/VIDEO_TS/VIDEO_TS.IFO" ] || { echo "FAIL: no disc folder"; exit 1; }
echo "run.sh demonstration: ok"
