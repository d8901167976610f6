#!/bin/bash
# Runs a window test program under Wine and takes the screenshots it asks for (see
# WindowDriver.h): the program writes <name>.shot into its scratch folder; the wrapper
# captures the whole screen with `import` into <name>.png (and <name>.bmp when the request
# says "bmp"), then removes the request. Ends with the program's exit code.
#
# Usage: shot_wrapper.sh <program.exe> [arguments...]   (environment as orv_add_script_test)
set -uo pipefail
exe="$1"
shift
tmp="$ORV_TEST_TMP"
mkdir -p "$tmp"
rm -f "$tmp"/*.shot "$tmp"/*.shot.part

# The Windows side reads the same folders as a plain test program's.
export ORV_TEST_BIN_DIR="${ORV_TEST_BIN_DIR:-$ORV_TEST_BIN}"
export ORV_SOURCE_DIR="${ORV_SOURCE_DIR:-$ORV_SOURCE}"
export ORV_BUILD_DIR="${ORV_BUILD_DIR:-$ORV_BUILD}"
export ORV_SHOTS=1

take() {
  local request="$1" name="${1%.shot}"
  if import -window root "png:$name.png.part" 2>"$name.import.log"; then
    mv -f "$name.png.part" "$name.png"
    if grep -q bmp "$request"; then convert "$name.png" -type TrueColor "BMP3:$name.bmp"; fi
    rm -f "$name.import.log"
  fi
  rm -f "$request"
}

"$ORV_WINE" "$exe" "$@" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' INT TERM
while kill -0 $pid 2>/dev/null; do
  for request in "$tmp"/*.shot; do
    [ -e "$request" ] && take "$request"
  done
  sleep 0.05
done
wait $pid
exit $?
