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

# `import -window root` composes every window (Wine's dialogs included, which a plain read
# of the root window shows black). The BMP is made from the wrapper's own capture before
# anything is published: it was once made from the published PNG, and when that read
# found no image ("convert: no images defined") the request was answered with a PNG and
# no BMP. Now both files appear whole (the BMP first, since the program waits for the
# PNG) or neither does, and the capture's messages stay in <name>.shot.log.
take() {
  local request="$1" name="${1%.shot}" ok=1
  import -window root "png:$name.png.part" 2>"$name.shot.log" || ok=0
  if [ $ok = 1 ] && grep -q bmp "$request"; then
    convert "png:$name.png.part" -type TrueColor "BMP3:$name.bmp.part" 2>>"$name.shot.log" || ok=0
  fi
  if [ $ok = 1 ]; then
    if [ -e "$name.bmp.part" ]; then mv -f "$name.bmp.part" "$name.bmp"; fi
    mv -f "$name.png.part" "$name.png"
    rm -f "$name.shot.log"
  else
    rm -f "$name.png.part" "$name.bmp.part"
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
