#!/bin/bash
# Runs one of the burn step's window test programs: makes its clips (make_burn_clips.sh)
# into <ORV_TEST_TMP>/clips, puts the product's programs beside it when asked, so that
# its folder is a program folder of its own (builder.exe and the workers, defs.dat and
# the default menu picture, beside the test's own StarBurn.dll and its StarBurn.ini),
# and runs it through the screenshot wrapper.
#
# Usage: burn_window_test.sh [--with-workers] <program.exe> [arguments...]
set -euo pipefail
: "${ORV_BIN:?}" "${ORV_SOURCE:?}" "${ORV_TEST_TMP:?}"
with_workers=0
if [ "${1:-}" = --with-workers ]; then
  with_workers=1
  shift
fi
exe="$1"
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/make_burn_clips.sh" "$ORV_TEST_TMP/clips"
if [ $with_workers = 1 ]; then
  dir="$(dirname "$exe")"
  for f in builder.exe Ambrel.exe Lorim.exe Tessel.exe Pyrix.exe defs.dat; do
    [ -e "$ORV_BIN/$f" ] || { echo "skipped: $ORV_BIN/$f is not built yet"; exit 77; }
    # A copy, not a link: with one file under two names, Wine gives the workers that
    # other tests' builds start from $ORV_BIN this folder's name, and the test's check
    # that no worker of its own is left running finds them.
    rm -f "$dir/$f"
    cp "$ORV_BIN/$f" "$dir/$f"
  done
  mkdir -p "$dir/backgrounds"
  cp -f "$ORV_BIN/backgrounds/"* "$dir/backgrounds/"
fi
exec bash "$here/shot_wrapper.sh" "$exe" "$@"
