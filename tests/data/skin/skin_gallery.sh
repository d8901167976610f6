#!/bin/bash
# Screenshots of every form of the product skin, one PNG per form (form_101.png ... and
# the main frame with each step: main_video.png, main_menu.png, main_burn.png), kept in
# the test's scratch folder as artefacts for a person to look at. skin_gallery.exe shows
# them one after another and asks for each picture with shot.txt; each picture is checked
# for having its size and more than a handful of colours.
set -euo pipefail
tmp="$ORV_TEST_TMP"
rm -f "$tmp"/*.png "$tmp/shot.txt" "$tmp/shot.tmp"
win() { echo "Z:${1//\//\\}"; }
"$ORV_WINE" "$ORV_TEST_BIN/skin_gallery.exe" "$(win "$ORV_BIN/skin/UIResInfo.xml")" "$(win "$tmp")" &
pid=$!
trap 'kill -KILL $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT
shots=0
while kill -0 $pid 2>/dev/null; do
  if [ -e "$tmp/shot.txt" ]; then
    read -r name left top right bottom < <(tr -d '\r' <"$tmp/shot.txt")
    w=$((right - left)) h=$((bottom - top))
    import -window root -crop "${w}x${h}+${left}+${top}" +repage "$tmp/$name.png"
    size=$(identify -format '%wx%h' "$tmp/$name.png")
    colours=$(identify -format '%k' "$tmp/$name.png")
    echo "$name.png: $size, $colours colours"
    [ "$size" = "${w}x${h}" ] || { echo "$name.png is not ${w}x${h}"; exit 1; }
    [ "$colours" -gt 20 ] || { echo "$name.png shows (almost) nothing"; exit 1; }
    shots=$((shots + 1))
    rm -f "$tmp/shot.txt"
  fi
  sleep 0.1
done
trap - EXIT
wait $pid || { echo "skin_gallery.exe failed ($?)"; exit 1; }
# Every form but the main frame alone, and the main frame with each of its three steps.
for name in form_{101..116} form_{118..122} main_video main_menu main_burn; do
  [ -s "$tmp/$name.png" ] || { echo "no picture $name.png"; exit 1; }
done
[ "$shots" -eq 24 ] || { echo "$shots pictures taken, 24 expected"; exit 1; }
