# check_disc_image ISO FOLDER LABEL: the disc image of a DVD-Video folder, read by
# independent tools. libdvdread: the same titles and chapters as the folder, every
# file of VIDEO_TS through UDF with the same bytes, one run of sectors each in DVD
# order, AUDIO_TS present, the label. isoinfo and xorriso: the ISO 9660 side with
# the same names, sizes and sectors. udfinfo: the UDF volume structures.
# Sourced by the scripts that make images; needs ORV_NATIVE_BIN.
check_disc_image() {
  local iso="$1" folder="$2" label="$3" tmp
  tmp="$(mktemp -d)"
  local check="$ORV_NATIVE_BIN/orv_dvdcheck"
  "$check" titles "$folder" >"$tmp/folder.txt" 2>/dev/null || { echo "folder $folder unreadable" >&2; return 1; }
  "$check" titles "$iso" >"$tmp/image.txt" 2>"$tmp/err" || { cat "$tmp/err" >&2; echo "image unreadable" >&2; return 1; }
  diff -u "$tmp/folder.txt" "$tmp/image.txt" >&2 || { echo "titles differ" >&2; return 1; }
  "$check" files "$iso" "$folder" >"$tmp/files.txt" 2>"$tmp/err" || { cat "$tmp/err" >&2; return 1; }
  "$check" label "$iso" 2>/dev/null | grep -x "udf-label $label" >/dev/null || { echo "UDF label is not '$label'" >&2; return 1; }

  local isolabel listing line
  isolabel="$(echo "$label" | tr 'a-z' 'A-Z' | sed 's/[^A-Z0-9_]/_/g')"
  isoinfo -d -i "$iso" | grep -x "Volume id: $isolabel" >/dev/null || { echo "ISO volume id is not $isolabel" >&2; return 1; }
  local listed=0
  listing="$(isoinfo -l -i "$iso" 2>&1)" || listed=$?
  grep -Eq ' AUDIO_TS *$' <<<"$listing" ||
    { echo "$listing" >&2; echo "no AUDIO_TS in the ISO listing (isoinfo ended with $listed)" >&2; return 1; }
  while read -r file _ lba _ size; do
    line="$(echo "$listing" | grep -E " $file;1 *\$")" || { echo "$file not in the ISO listing" >&2; return 1; }
    grep -Eq "^-.* $size .*\[ *$lba 00\]" <<<"$line" || { echo "$file: ISO record differs from UDF: $line" >&2; return 1; }
  done < <(grep ' lba ' "$tmp/files.txt")
  xorriso -indev "$iso" -find / -type f 2>/dev/null | sort >"$tmp/xorriso.txt"
  (cd "$folder" && find VIDEO_TS -type f | tr 'a-z' 'A-Z' | sed "s|^|'/|; s|\$|'|" | sort) >"$tmp/expected.txt"
  diff -u "$tmp/expected.txt" "$tmp/xorriso.txt" >&2 || { echo "xorriso listing differs" >&2; return 1; }

  udfinfo "$iso" >"$tmp/udfinfo.txt" 2>&1 || { cat "$tmp/udfinfo.txt" >&2; return 1; }
  local want
  for want in "label=$label" 'udfrev=1.02' 'integrity=closed' 'blocksize=2048' 'numdirs=3' \
              "numfiles=$(ls "$folder/VIDEO_TS" | wc -l)"; do
    grep -qx "$want" "$tmp/udfinfo.txt" || { cat "$tmp/udfinfo.txt" >&2; echo "udfinfo lacks $want" >&2; return 1; }
  done
  rm -rf "$tmp"
}
