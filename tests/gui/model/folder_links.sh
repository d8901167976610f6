#!/bin/bash
# Links inside an old VIDEO_TS are removed as links or left standing, never entered: what
# they point at outside the folder stays whole. Wine cannot make links through its own
# calls, so they are made here natively; Wine shows a link to a folder as a folder with
# the reparse-point flag.
set -euo pipefail
TMP="$ORV_TEST_TMP/run$$"
rm -rf "$TMP"
mkdir -p "$TMP/outside/sub" "$TMP/VIDEO_TS/OLD.VOB"
echo keep > "$TMP/outside/VTS_09_1.VOB"
echo keep > "$TMP/outside/sub/VIDEO_TS.IFO"
echo old > "$TMP/VIDEO_TS/VTS_01_1.VOB"
echo old > "$TMP/VIDEO_TS/OLD.VOB/inner.bin"
ln -s "$TMP/outside" "$TMP/VIDEO_TS/LINKED.VOB"
ln -s "$TMP/outside/sub" "$TMP/VIDEO_TS/OLD.VOB/inner"

VTS_W="Z:$(echo "$TMP/VIDEO_TS" | sed 's|/|\\|g')"
set +e
OUT=$("$ORV_WINE" "$ORV_TEST_BIN/dvdfolder_clear.exe" "$VTS_W" 2>&1)
RC=$?
set -e
echo "$OUT"
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$TMP/outside/VTS_09_1.VOB" ] || fail "a file behind the folder link was deleted"
[ -f "$TMP/outside/sub/VIDEO_TS.IFO" ] || fail "a file behind the nested link was deleted"
# Either the link went (Windows removes a link as a link) or the clearing stopped and said
# so (Wine cannot remove a link without following it); never a silent success.
if [ -L "$TMP/VIDEO_TS/LINKED.VOB" ] || [ -L "$TMP/VIDEO_TS/OLD.VOB/inner" ]; then
  [ "$RC" = 1 ] || fail "a link stayed but the clearing reported success"
  grep -q "^shown: " <<<"$OUT" || fail "no message about the link that stayed"
fi
rm -rf "$TMP"
echo "folder_links: ok"
