#!/bin/bash
# Leaves the windows of the prefix in WINEPREFIX unmanaged, as scripts/setup.sh does for
# the test prefix: the test displays have no window manager, and with one expected Wine
# waits two seconds for it whenever an active window closes.
set -euo pipefail
: "${ORV_WINE:?}"
"$ORV_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
echo "windows are unmanaged in ${WINEPREFIX:-the default prefix}"
