#!/bin/bash
# Whole builds with the real workers into folders whose names a real user has: accented,
# Cyrillic, CJK and mixed names with blanks, apostrophes, guillemets and "&" (a double
# quote cannot be part of a Windows file name). The clips, the page pictures and the
# output folder all lie in the named folder; each build must end with 0 and leave a folder
# the DVD checker accepts. Then one build with a damaged clip among good ones, whose logs
# must name that clip's path. Skipped (exit 77) while a worker program is missing.
set -euo pipefail
: "${ORV_BIN:?}" "${ORV_TEST_BIN:?}" "${ORV_NATIVE_BIN:?}" "${ORV_WINE:?}" "${ORV_TEST_TMP:?}"
export WINEDEBUG=-all
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

require_workers

NAMES=(
  "José Müller"
  "Мария Иванова"
  "映画 ディスク"
  "Zoë's «Film» & 映画 Мир"
  "A & B 'tmp'"
)

# build_in CASE INDEX NAME: one build of CASE in ORV_TEST_TMP/CASE-INDEX/NAME; the
# verdict goes into that folder's "verdict" file.
build_in() {
  local case=$1 T="$ORV_TEST_TMP/$1-$2/$3"
  rm -rf "$ORV_TEST_TMP/$1-$2"
  mkdir -p "$T"
  clip "$T/clip1.mp4" 4:3 3 $((400 + 50 * $2))
  local verdict=ok expect
  if ! "$ORV_WINE" "$ORV_TEST_BIN/builder_drive.exe" "$case" "$(hexarg "$(winpath "$T")")" > "$T/drive.log" 2>&1; then
    verdict="the build did not end with 0: $(tr -d '\r' < "$T/drive.log" | grep -E '^(exit|left)' | tr '\n' ' ')"
  else
    if [ "$case" = menus_one ]; then
      expect=("titlesets 1" "titles 1" "vmgmenus 1" "title 1 chapters 2 vts 1 seconds 3 tolerance 1"
              "vts 1 video pal 4:3 menus yes")
    else
      expect=("titlesets 1" "titles 1" "title 1 chapters 1 seconds 3 tolerance 1" "vts 1 video pal 4:3 menus no")
    fi
    "$ORV_NATIVE_BIN/dvdcheck" "$T/out" "${expect[@]}" > "$T/check.log" 2>&1 || verdict="dvdcheck refused the folder"
  fi
  printf '%s\n' "$verdict" > "$T/verdict"
}

FAILURES=0
for case in menus_one nomenu_one; do
  for i in "${!NAMES[@]}"; do build_in "$case" "$i" "${NAMES[$i]}" & done
  wait
  for i in "${!NAMES[@]}"; do
    T="$ORV_TEST_TMP/$case-$i/${NAMES[$i]}"
    verdict=$(cat "$T/verdict" 2>/dev/null || echo "no verdict")
    printf '%-10s %-28s %s\n' "$case" "${NAMES[$i]}" "$verdict"
    if [ "$verdict" != ok ]; then
      [ -f "$T/check.log" ] && grep -E 'FAIL|CHECK_VALUE|Invalid IFO' "$T/check.log" | head -5
      FAILURES=$((FAILURES + 1))
    fi
  done
done

echo "== a damaged clip among three"
T="$ORV_TEST_TMP/damaged/Ünïcode & clips"
rm -rf "$ORV_TEST_TMP/damaged"
mkdir -p "$T"
for n in 1 3; do clip "$T/clip$n.mp4" 4:3 2 $((300 + 100 * n)); done
head -c 65536 /dev/urandom > "$T/clip2.mp4"
LOGS=$(log_dir)
mark_builder=$(cat "$LOGS/builder.log" 2>/dev/null | wc -l)
mark_ambrel=$(cat "$LOGS/Ambrel.log" 2>/dev/null | wc -l)
if ! "$ORV_WINE" "$ORV_TEST_BIN/builder_drive.exe" nomenu_three "$(hexarg "$(winpath "$T")")" fail > "$T/drive.log" 2>&1; then
  tr -d '\r' < "$T/drive.log"
  echo "FAIL: the build with a damaged clip did not fail as a build (or left a worker)"
  FAILURES=$((FAILURES + 1))
fi
damaged=$(winpath "$T/clip2.mp4")
builder_lines=$(tail -n +$((mark_builder + 1)) "$LOGS/builder.log")
ambrel_lines=$(tail -n +$((mark_ambrel + 1)) "$LOGS/Ambrel.log")
# Builder: the start line with the output folder, and the encode of the damaged clip
# named by its path before the transaction that failed.
failed_after=$(printf '%s\n' "$builder_lines" | sed -n "/reads '$(printf '%s' "$damaged" | sed 's/[\\&/.[*^$]/\\&/g')'/,\$p" |
               grep -m1 -E "finished with 0x8" || true)
if ! grep -qF -- "Builder - build into '$(winpath "$T/out")\\'" <<<"$builder_lines"; then
  echo "FAIL: builder.log has no start line naming the output folder"
  FAILURES=$((FAILURES + 1))
elif [ -z "$failed_after" ]; then
  echo "FAIL: builder.log does not name '$damaged' before the failed transaction"
  printf '%s\n' "$builder_lines" | tail -12
  FAILURES=$((FAILURES + 1))
else
  echo "builder.log: ... reads '$damaged', then: ${failed_after#*] }"
fi
# Ambrel: the process that registered the damaged clip's path logged the library's error
# about the same "un" name.
registered=$(printf '%s\n' "$ambrel_lines" | grep -m1 -F -- "is '$damaged'" || true)
pid=$(printf '%s' "$registered" | sed -nE 's/^[^[]*\[ *([0-9]+):.*/\1/p')
un=$(printf '%s' "$registered" | grep -oE 'un:[0-9]+' || true)
error=$(printf '%s\n' "$ambrel_lines" | grep -E "^[^[]*\[ *${pid:-none}:" | grep -m1 -F -- "Error: Cannot open input #0 '$un'" || true)
if [ -z "$un" ] || [ -z "$error" ]; then
  echo "FAIL: Ambrel.log does not tie an error to '$damaged' (name '${un:-none}', process ${pid:-none})"
  printf '%s\n' "$ambrel_lines" | tail -8
  FAILURES=$((FAILURES + 1))
else
  echo "Ambrel.log: $un is '$damaged'; ${error#*] }"
fi

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES failure(s)"
  exit 1
fi
echo "all passed"
