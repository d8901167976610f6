#!/bin/bash
# Folders written by Tessel from scripts of the shapes Builder writes, read by libdvdread,
# played by libdvdnav and listed by lsdvd.
source "$(dirname "$0")/tessel_lib.sh"
T=$ORV_TEST_TMP/e2e
rm -rf "$T"
mkdir -p "$T"

# A no-menu title set of one clip (post "exit;" for the last, "call vmgm menu N;" else).
no_menu_vts() {  # SCRIPT DEST CLIP FORMAT ASPECT POST
  cat > "$1" <<XML
<dvd dest="$(winpath "$2")">
<titleset>
<titles>
<video format="$4" aspect="$5"/>
<pgc>
<vob file="$(winpath "$3")"/>
<post>$6</post>
</pgc>
</titles>
</titleset>
</dvd>
XML
}
no_menu_vmg() {  # SCRIPT DEST CLIPS
  {
    echo "<dvd dest=\"$(winpath "$2")\">"
    printf '<vmgm>\n<fpc>jump vmgm menu 1;</fpc>\n<menus>\n'
    for k in $(seq 1 "$3"); do echo "<pgc><pre>jump title $k;</pre></pgc>"; done
    printf '</menus>\n</vmgm></dvd>'
  } > "$1"
}

echo "== one title set, PAL 4:3, no menus"
D=$T/one
mkdir -p "$D"
clip "$D/c1.mpg" pal 4:3 3
no_menu_vts "$D/vts1.xml" "$D/out" "$D/c1.mpg" pal 4:3 "exit;"
no_menu_vmg "$D/vmg.xml" "$D/out" 1
tessel "$D/vts1.xml" 0x00000000 && tessel "$D/vmg.xml" 0x00000000 &&
  check "$D/out" "titlesets 1" "titles 1" "title 1 chapters 1 seconds 3 vts 1" \
    "vts 1 video pal 4:3 audio 1 menus no" "vmgmenus 1" "path T1C1 STOP" jumps
lsdvd_titles "$D/out" 1

echo "== a title read from an inherited pipe, as Builder hands it over"
D=$T/pipe
mkdir -p "$D"
clip "$D/c1.mpg" pal 16:9 4
no_menu_vts "$D/vts1.xml" "$D/out" "&amp;@PIPE@" pal 16:9 "exit;"
sed -i 's|Z:&amp;|\&amp;|' "$D/vts1.xml"
no_menu_vmg "$D/vmg.xml" "$D/out" 1
tessel "$D/vts1.xml" 0x00000000 "$D/c1.mpg" && tessel "$D/vmg.xml" 0x00000000 &&
  check "$D/out" "titles 1" "title 1 chapters 1 seconds 4" "vts 1 video pal 16:9" "path T1C1 STOP"

echo "== three title sets, NTSC 16:9, no menus: the titles play one after another"
D=$T/three
mkdir -p "$D"
for k in 1 2 3; do clip "$D/c$k.mpg" ntsc 16:9 $((k + 1)) $((300 * k)); done
no_menu_vts "$D/vts1.xml" "$D/out" "$D/c1.mpg" ntsc 16:9 "call vmgm menu 2;"
no_menu_vts "$D/vts2.xml" "$D/out" "$D/c2.mpg" ntsc 16:9 "call vmgm menu 3;"
no_menu_vts "$D/vts3.xml" "$D/out" "$D/c3.mpg" ntsc 16:9 "exit;"
no_menu_vmg "$D/vmg.xml" "$D/out" 3
tessel "$D/vts1.xml" 0x00000000 && tessel "$D/vts2.xml" 0x00000000 &&
  tessel "$D/vts3.xml" 0x00000000 && tessel "$D/vmg.xml" 0x00000000 &&
  check "$D/out" "titlesets 3" "titles 3" "vmgmenus 3" \
    "title 1 chapters 1 seconds 2 vts 1" "title 2 chapters 1 seconds 3 vts 2" "title 3 chapters 1 seconds 4 vts 3" \
    "vts 1 video ntsc 16:9 audio 1 menus no" "vts 3 video ntsc 16:9" \
    "path T1C1 T2C1 T3C1 STOP" jumps
lsdvd_titles "$D/out" 3

echo "== a title with chapters, PAL 16:9"
D=$T/chapters
mkdir -p "$D"
clip "$D/c1.mpg" pal 16:9 5
cat > "$D/vts1.xml" <<XML
<dvd dest="$(winpath "$D/out")">
<titleset>
<titles>
<video format="pal" aspect="16:9"/>
<pgc>
<vob file="$(winpath "$D/c1.mpg")" chapters="0,1.2,3"/>
<post>exit;</post>
</pgc>
</titles>
</titleset>
</dvd>
XML
no_menu_vmg "$D/vmg.xml" "$D/out" 1
tessel "$D/vts1.xml" 0x00000000 && tessel "$D/vmg.xml" 0x00000000 &&
  check "$D/out" "titles 1" "title 1 chapters 3 cells 3 seconds 5" "vts 1 video pal 16:9" \
    "path T1C1 T1C2 T1C3 STOP" jumps
lsdvd_titles "$D/out" 1

echo "== two clips in one title, and one clip shared by two titles"
D=$T/vobs
mkdir -p "$D"
clip "$D/c1.mpg" pal 4:3 2
clip "$D/c2.mpg" pal 4:3 3 660
cat > "$D/vts1.xml" <<XML
<dvd dest="$(winpath "$D/out")">
<titleset>
<titles>
<video format="pal" aspect="4:3"/>
<pgc>
<vob file="$(winpath "$D/c1.mpg")"/>
<vob file="$(winpath "$D/c2.mpg")"/>
<post>jump title 2;</post>
</pgc>
<pgc>
<vob file="$(winpath "$D/c1.mpg")"/>
<post>exit;</post>
</pgc>
</titles>
</titleset>
</dvd>
XML
no_menu_vmg "$D/vmg.xml" "$D/out" 1
tessel "$D/vts1.xml" 0x00000000 && tessel "$D/vmg.xml" 0x00000000 &&
  check "$D/out" "titles 2" "title 1 chapters 2 cells 2 seconds 5" "title 2 chapters 1 seconds 2" \
    "path T1C1 T1C2 T2C1 STOP" jumps
vob_bytes=$(stat -c %s "$D/out/VIDEO_TS/VTS_01_1.VOB")
if [ "$vob_bytes" -ne $(( $(stat -c %s "$D/c1.mpg") + $(stat -c %s "$D/c2.mpg") )) ]; then
  echo "FAIL: the shared clip is not imported once ($vob_bytes bytes)"
  FAILURES=$((FAILURES + 1))
fi
lsdvd_titles "$D/out" 2

echo "== a title longer than one VOB file: split at 524272 sectors"
D=$T/large
mkdir -p "$D"
clip "$D/c1.mpg" pal 4:3 6
# 1100 repetitions of a 493-pack clip: 542300 packs, 6600 s.
"$ORV_NATIVE_BIN/psrepeat" "$D/c1.mpg" 1100 3600 "$D/long.mpg"
cat > "$D/vts1.xml" <<XML
<dvd dest="$(winpath "$D/out")">
<titleset>
<titles>
<video format="pal" aspect="4:3"/>
<pgc>
<vob file="$(winpath "$D/long.mpg")" chapters="0,30:00,1:00:00"/>
<post>exit;</post>
</pgc>
</titles>
</titleset>
</dvd>
XML
no_menu_vmg "$D/vmg.xml" "$D/out" 1
tessel "$D/vts1.xml" 0x00000000 && tessel "$D/vmg.xml" 0x00000000 &&
  check "$D/out" "titles 1" "title 1 chapters 3 cells 3 seconds 6600" "path T1C1 T1C2 T1C3 STOP" jumps
for f in VTS_01_1.VOB:1073709056 VTS_01_2.VOB:$(((542300 - 524272) * 2048)); do
  size=$(stat -c %s "$D/out/VIDEO_TS/${f%%:*}" 2>/dev/null || echo missing)
  if [ "$size" != "${f#*:}" ]; then
    echo "FAIL: ${f%%:*} is $size bytes, expected ${f#*:}"
    FAILURES=$((FAILURES + 1))
  fi
done
rm -rf "$D"  # two gigabytes

finish
