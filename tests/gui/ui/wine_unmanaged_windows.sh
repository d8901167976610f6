#!/bin/bash
# Under Wine on a display without a window manager, taking down a window that was shown
# active waits two seconds for a window manager that never answers. The window tests
# show and close many such windows, so their programs' windows are left unmanaged: a
# setting of those programs alone, read when a program starts.
set -euo pipefail
for exe in "$@"; do
  "$ORV_WINE" reg add "HKCU\\Software\\Wine\\AppDefaults\\$exe\\X11 Driver" /v Managed /d N /f >/dev/null
done
