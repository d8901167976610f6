#!/bin/bash
# The Wine prefix of the burner tests: its drive letters R: to W: are CD/DVD drives.
# Wine takes a letter for a CD drive only when its drive configuration says so
# (HKLM\Software\Wine\Drives "X:"="cdrom" and a dosdevices link), and it reads that
# configuration when the prefix's server starts; so the letters are declared here
# and the server is restarted when they were not yet in force. The prefix lives in
# the build tree and no other test uses it (ORV_DRIVES_PREFIX names another).
set -euo pipefail
export WINEPREFIX="${ORV_DRIVES_PREFIX:-$ORV_BUILD/wine-drives}" WINEARCH=win32 WINEDEBUG=-all
LETTERS="R S T U V W"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
  # The first program in a new prefix finishes its set-up; not in a test's time.
  timeout 300 wine cmd.exe /c exit >/dev/null 2>&1 || true
fi
mkdir -p "$WINEPREFIX/cdrom"
types() { "$ORV_WINE" "$ORV_TEST_BIN/drive_types.exe" | tr -d '\r'; }
ready() {
  local t; t="$(types)"
  for L in $LETTERS; do grep -qx "$L:5" <<<"$t" || return 1; done
}
if ! ready; then
  for L in $LETTERS; do
    l="${L,,}"
    ln -sfn ../cdrom "$WINEPREFIX/dosdevices/$l:"
    wine reg add 'HKLM\Software\Wine\Drives' /v "$L:" /d cdrom /f >/dev/null
  done
  wineserver -k || true
  wineserver -w || true
  ready || { types; echo "FAIL: the drive letters are not CD drives in $WINEPREFIX" >&2; exit 1; }
fi
echo "drives $LETTERS are CD drives in $WINEPREFIX"
