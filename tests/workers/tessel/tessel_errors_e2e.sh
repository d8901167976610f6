#!/bin/bash
# What Tessel refuses, each with its numbered error and the failure exit code: names and
# numbers of title sets in the folder, damaged title sets, full disks, tables that
# outgrow their areas; and the removal of a failed run's leftovers.
source "$(dirname "$0")/tessel_lib.sh"
T=$ORV_TEST_TMP/errors
rm -rf "$T"
mkdir -p "$T"
FAIL_EXIT=0x80040271
LOG_DIR=$(find "${WINEPREFIX:-/var/cache/orvelantrix/wine}/drive_c/users" -maxdepth 1 -mindepth 1 -type d ! -name Public | head -1)/AppData/Local/Orvelantrix/Logs
LOG=$LOG_DIR/Tessel.log

log_size() { stat -c %s "$LOG" 2>/dev/null || echo 0; }

# refused NAME SCRIPT CODE: Tessel ends with the failure code after logging error CODE.
refused() {
  local mark
  mark=$(log_size)
  echo "-- $1"
  tessel "$2" $FAIL_EXIT || return 0
  if ! tail -c +$((mark + 1)) "$LOG" 2>/dev/null | grep "Tessel - detected $3 (" >/dev/null; then
    echo "FAIL: $1: no error $3 in the log"
    tail -c +$((mark + 1)) "$LOG" 2>/dev/null | tail -3
    FAILURES=$((FAILURES + 1))
  fi
}

titleset_script() {  # SCRIPT DEST CLIP [EXTRA PGC CONTENT]
  cat > "$1" <<XML
<dvd dest="$(winpath "$2")">
<titleset>
<titles>
<video format="pal" aspect="4:3"/>
<pgc>
<vob file="$(winpath "$3")"/>
${4:-}<post>exit;</post>
</pgc>
</titles>
</titleset>
</dvd>
XML
}
vmg_script() {  # SCRIPT DEST
  printf '<dvd dest="%s">\n<vmgm>\n<menus>\n<pgc><pre>jump title 1;</pre></pgc>\n</menus>\n</vmgm></dvd>' "$(winpath "$2")" > "$1"
}

clip "$T/c.mpg" pal 4:3 2
titleset_script "$T/ts.xml" "$T/good" "$T/c.mpg"
tessel "$T/ts.xml" 0x00000000
GOOD=$T/good/VIDEO_TS

fresh() {  # NAME: a copy of the good folder (one title set, no video manager)
  rm -rf "$T/$1"
  mkdir -p "$T/$1"
  cp -r "$T/good/VIDEO_TS" "$T/good/AUDIO_TS" "$T/$1/"
  vmg_script "$T/$1.xml" "$T/$1"
}

echo "== title sets found by the video manager"
fresh name100
cp "$GOOD/VTS_01_0.IFO" "$T/name100/VIDEO_TS/VTS_100_0.IFO"
refused "a title set numbered 100" "$T/name100.xml" 191
fresh name1
cp "$GOOD/VTS_01_0.IFO" "$T/name1/VIDEO_TS/VTS_1_0.IFO"
refused "a title set number of one digit" "$T/name1.xml" 191
fresh gap
for f in "$GOOD"/VTS_01_*; do cp "$f" "$T/gap/VIDEO_TS/$(basename "$f" | sed 's/VTS_01/VTS_03/')"; done
refused "title sets 1 and 3 without 2" "$T/gap.xml" 37
fresh short
head -c 2048 "$GOOD/VTS_01_0.IFO" > "$T/short/VIDEO_TS/VTS_01_0.IFO"
refused "a title-set IFO cut to one sector" "$T/short.xml" 189
fresh novob
rm "$T/novob/VIDEO_TS/VTS_01_1.VOB"
refused "a title set whose VOB is missing" "$T/novob.xml" 189
fresh badptt
printf '\x00\x00' | dd of="$T/badptt/VIDEO_TS/VTS_01_0.IFO" bs=1 seek=2048 conv=notrunc 2>/dev/null
refused "a title set without titles in its part-of-title table" "$T/badptt.xml" 189

echo "== writes that fail"
fresh fullifo
ln -s /dev/full "$T/fullifo/VIDEO_TS/VIDEO_TS.IFO"
refused "VIDEO_TS.IFO on a full disk" "$T/fullifo.xml" 185
rm -rf "$T/fullvob"
mkdir -p "$T/fullvob"
cp -r "$GOOD" "$T/fullvob/"
ln -s /dev/full "$T/fullvob/VIDEO_TS/VIDEO_TS.VOB"
cat > "$T/fullvob.xml" <<XML
<dvd dest="$(winpath "$T/fullvob")">
<vmgm>
<menus>
<pgc>
<vob file="$(winpath "$T/c.mpg")"/>
<post>jump title 1;</post>
</pgc>
</menus>
</vmgm></dvd>
XML
refused "VIDEO_TS.VOB on a full disk" "$T/fullvob.xml" 113

echo "== title sets and tables beyond their limits"
mkdir -p "$T/full99/VIDEO_TS"
for n in $(seq -w 1 99); do : > "$T/full99/VIDEO_TS/VTS_${n}_0.IFO"; done
titleset_script "$T/full99.xml" "$T/full99" "$T/c.mpg"
refused "a hundredth title set" "$T/full99.xml" 188
{
  printf '<dvd dest="%s">\n<titleset>\n<titles>\n' "$(winpath "$T/titles100")"
  for k in $(seq 1 100); do printf '<pgc><vob file="%s"/><post>exit;</post></pgc>\n' "$(winpath "$T/c.mpg")"; done
  printf '</titles>\n</titleset>\n</dvd>'
} > "$T/titles100.xml"
refused "a title set of 100 titles" "$T/titles100.xml" 187
titleset_script "$T/long.xml" "$T/long" "$T/c.mpg" "<pre>$(for k in $(seq 1 130); do printf 'g%d=%d;' $((k % 8)) $k; done)</pre>"
refused "a command table above 1024 bytes" "$T/long.xml" 105

echo "== menu streams"
"$ORV_NATIVE_BIN/menumux" "$T/c.mpg" "$T/menu.mpg" 0 576 "1:10,10,100,50" "9:10,60,100,100"
cat > "$T/menu.xml" <<XML
<dvd dest="$(winpath "$T/menu")">
<titleset>
<menus>
<pgc entry="root">
<vob file="$(winpath "$T/menu.mpg")" pause="inf"/>
<button name="1">jump title 1;</button>
<post>jump program 1;</post>
</pgc>
</menus>
<titles>
<pgc><vob file="$(winpath "$T/c.mpg")"/></pgc>
</titles>
</titleset>
</dvd>
XML
refused "a menu stream naming a button the chain does not have" "$T/menu.xml" 126

echo "== a failed run's leftovers"
mkdir -p "$T/leftover/VIDEO_TS"
for n in 1 2 3; do head -c 4096 /dev/urandom > "$T/leftover/VIDEO_TS/VTS_01_$n.VOB"; done
titleset_script "$T/leftover.xml" "$T/leftover" "$T/c.mpg"
vmg_script "$T/leftover-vmg.xml" "$T/leftover"
tessel "$T/leftover.xml" 0x00000000 && tessel "$T/leftover-vmg.xml" 0x00000000 &&
  check "$T/leftover" "titlesets 1" "titles 1" "path T1C1 STOP"
for n in 2 3; do
  if [ -e "$T/leftover/VIDEO_TS/VTS_01_$n.VOB" ]; then
    echo "FAIL: VTS_01_$n.VOB of the earlier run is still there"
    FAILURES=$((FAILURES + 1))
  fi
done

finish
