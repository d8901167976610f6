#!/bin/bash
# Disc images of the fixture folders, read back by independent tools: isoinfo and
# xorriso (ISO 9660), udfinfo (UDF volume structures) and libdvdread (UDF files,
# titles and chapters, as a player sees them).
set -euo pipefail
T="$ORV_TEST_TMP"
CHECK="$ORV_NATIVE_BIN/orv_dvdcheck"
FIX="$ORV_BUILD/tests/fixtures"
winpath() { echo "Z:${1//\//\\}"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

for name in dvd_small dvd_unpatched; do
  iso="$T/$name.iso"
  "$ORV_WINE" "$ORV_TEST_BIN/sb_mkimage.exe" "$(winpath "$FIX/$name/VIDEO_TS")" "$(winpath "$iso")" "Test Disc" --patch \
    || fail "sb_mkimage $name"

  # Same titles and chapters as the folder.
  "$CHECK" titles "$FIX/$name" >"$T/folder.txt" 2>/dev/null || fail "folder $name unreadable"
  "$CHECK" titles "$iso" >"$T/image.txt" 2>"$T/image.err" || { cat "$T/image.err"; fail "image $name unreadable"; }
  diff -u "$T/folder.txt" "$T/image.txt" || fail "titles differ for $name"

  # Every file found through UDF, same bytes, contiguous, DVD order, AUDIO_TS.
  if [ "$name" = dvd_small ]; then
    "$CHECK" files "$iso" "$FIX/$name" 2>"$T/files.err" >"$T/files.txt" || { cat "$T/files.err"; fail "files $name"; }
  fi
  "$CHECK" label "$iso" 2>/dev/null | grep -qx 'udf-label Test Disc' || fail "UDF label"

  # ISO 9660: the same names, sizes and sectors as UDF gives.
  isoinfo -d -i "$iso" | grep -q '^Volume id: TEST_DISC$' || fail "ISO volume id"
  listing="$(isoinfo -l -i "$iso")"
  echo "$listing" | grep -Eq 'AUDIO_TS *$' || fail "no AUDIO_TS in ISO listing"
  if [ "$name" = dvd_small ]; then
    grep ' lba ' "$T/files.txt" >"$T/files.lba"
    while read -r file _ lba _ size; do
      line="$(echo "$listing" | grep -E " $file;1 *\$")" || fail "$file not in ISO listing"
      echo "$line" | grep -Eq "^-.* $size .*\[ *$lba 00\]" || fail "$file: ISO record differs from UDF ($line)"
    done <"$T/files.lba"
  fi
  xorriso -indev "$iso" -find / -type f 2>/dev/null | sort >"$T/xorriso.txt"
  (cd "$FIX/$name" && find VIDEO_TS -type f | sed "s|^|'/|; s|\$|'|" | sort) >"$T/expected.txt"
  diff -u "$T/expected.txt" "$T/xorriso.txt" || fail "xorriso listing differs for $name"

  # UDF volume structures.
  udfinfo "$iso" >"$T/udfinfo.txt" 2>&1 || { cat "$T/udfinfo.txt"; fail "udfinfo $name"; }
  for want in 'label=Test Disc' 'udfrev=1.02' 'integrity=closed' 'blocksize=2048' "numdirs=3"; do
    grep -qx "$want" "$T/udfinfo.txt" || { cat "$T/udfinfo.txt"; fail "udfinfo lacks $want"; }
  done
  grep -qx "numfiles=$(ls "$FIX/$name/VIDEO_TS" | wc -l)" "$T/udfinfo.txt" || fail "udfinfo file count"
done
echo "disc images read back correctly"
