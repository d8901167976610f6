#!/bin/bash
# Builds with menus in the shapes Builder writes: a video-manager page whose buttons lead
# to two title sets, each with a root menu that leads back and a chapter menu whose
# buttons start the title at its chapters. The menu streams carry a button-information
# pack and a subpicture unit per substream, made by menumux. PAL 4:3 and NTSC 16:9 (two
# button groups, widescreen and letterbox, as Builder's 16:9 menus have).
source "$(dirname "$0")/tessel_lib.sh"

# menu_clip FILE FORMAT ASPECT BUTTON...: one substream for 4:3, two for 16:9.
menu_clip() {
  local file=$1 format=$2 aspect=$3 height=576
  shift 3
  [ "$format" = ntsc ] && height=480
  clip "$file.raw" "$format" "$aspect" 1 880
  "$ORV_NATIVE_BIN/menumux" "$file.raw" "$file.one" 0 $height "$@"
  if [ "$aspect" = 16:9 ]; then
    "$ORV_NATIVE_BIN/menumux" "$file.one" "$file" 1 $height "$@"
  else
    mv "$file.one" "$file"
  fi
}

streams() {  # ASPECT: the subpicture element of a menu pgc
  if [ "$1" = 16:9 ]; then
    printf '<subpicture>\n<stream id="0" mode="widescreen"/>\n<stream id="1" mode="letterbox"/>\n</subpicture>\n'
  else
    printf '<subpicture>\n<stream id="0" mode="normal"/>\n</subpicture>\n'
  fi
}

build() {  # NAME FORMAT ASPECT
  local T=$ORV_TEST_TMP/$1 format=$2 aspect=$3 extra=""
  [ "$aspect" = 16:9 ] && extra='widescreen="nopanscan"'
  rm -rf "$T"
  mkdir -p "$T"
  local OUT=$T/out
  menu_clip "$T/page.mpg" $format $aspect "1:100,100,300,150:,2,," "2:100,200,300,250:1,,,"
  for k in 1 2; do
    menu_clip "$T/ptt$k.mpg" $format $aspect "1:400,300,600,340" "2:400,360,600,400"
    clip "$T/title$k.mpg" $format $aspect 4 $((500 + 100 * k))
    cat > "$T/vts$k.xml" <<XML
<dvd dest="$(winpath "$OUT")">
<titleset>
<menus>
<video format="$format" aspect="$aspect" $extra/>
<pgc entry="root">
<pre>jump vmgm menu 1;</pre>
</pgc>
<pgc entry="ptt">
<vob file="$(winpath "$T/ptt$k.mpg")" pause="inf"/>
<button name="1">jump title 1 chapter 1;</button>
<button name="2">jump title 1 chapter 2;</button>
<post>jump program 1;</post>
$(streams $aspect)
</pgc>
</menus>
<titles>
<video format="$format" aspect="$aspect"/>
<pgc>
<vob file="$(winpath "$T/title$k.mpg")" chapters="00:00:00,00:00:02"/>
<post>call menu entry root;</post>
</pgc>
</titles>
</titleset>
</dvd>
XML
  done
  cat > "$T/vmg.xml" <<XML
<dvd dest="$(winpath "$OUT")">
<vmgm>
<fpc>jump vmgm menu 1;
</fpc>
<menus>
<video format="$format" aspect="$aspect" $extra/>
<pgc>
<pre>s8=1024;</pre>
<vob file="$(winpath "$T/page.mpg")" pause="inf"/>
<button name="1">jump titleset 1 menu entry ptt;</button>
<button name="2">jump titleset 2 menu entry ptt;</button>
<post>jump program 1;</post>
$(streams $aspect)
</pgc>
</menus>
</vmgm>
</dvd>
XML
  tessel "$T/vts1.xml" 0x00000000 && tessel "$T/vts2.xml" 0x00000000 && tessel "$T/vmg.xml" 0x00000000 &&
    # Lorim's rectangles end one pixel past the button; libdvdnav counts the table's end
    # pixel as inside, so the button's last pixel selects it and the next one does not.
    check "$OUT" "titlesets 2" "titles 2" "vmgmenus 1" \
      "title 1 chapters 2 vts 1 seconds 4" "title 2 chapters 2 vts 2 seconds 4" \
      "vts 1 video $format $aspect menus yes" "vts 2 video $format $aspect menus yes" \
      "probe 100 100 1" "probe 299 149 1" "probe 300 149 0" "probe 299 150 0" "probe 200 225 2" \
      "press 2 1" "path VMGM press2 VTSM press1 T2C1 T2C2 VMGM MENU" jumps
  lsdvd_titles "$OUT" 2
}

echo "== menus, PAL 4:3"
build pal43 pal 4:3
echo "== menus, NTSC 16:9"
build ntsc169 ntsc 16:9
finish
