#!/bin/bash
# A screenshot of forms made from the form test skin, kept as a test artefact
# (forms.png in the test's scratch folder) for a person to look at; it is checked
# only for being a picture of the screen with more than a handful of colours.
set -euo pipefail
tmp="$ORV_TEST_TMP"
rm -f "$tmp/ready" "$tmp/done" "$tmp/forms.png"
win() { echo "Z:${1//\//\\}"; }
skin="$(win "$ORV_BUILD/tests/data/ui/skin/FormSkin.xml")"
"$ORV_WINE" "$ORV_TEST_BIN/ui_form_shot.exe" "$skin" "$(win "$tmp/ready")" "$(win "$tmp/done")" &
pid=$!
trap 'touch "$tmp/done"; wait $pid 2>/dev/null || true' EXIT
for _ in $(seq 300); do
  [ -e "$tmp/ready" ] && break
  kill -0 $pid 2>/dev/null || { echo "the form program ended early"; exit 1; }
  sleep 0.1
done
[ -e "$tmp/ready" ] || { echo "the forms were never shown"; exit 1; }
import -window root "$tmp/forms.png"
touch "$tmp/done"
wait $pid
trap - EXIT
colours=$(identify -format '%k' "$tmp/forms.png")
size=$(identify -format '%wx%h' "$tmp/forms.png")
echo "forms.png: $size, $colours colours"
[ "$colours" -gt 20 ] || { echo "the screenshot shows (almost) nothing"; exit 1; }
