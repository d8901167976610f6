#!/bin/bash
# Runs one Windows program under 32-bit Wine with the product's bin folder on the DLL path.
# Used by CTest (CMAKE_CROSSCOMPILING_EMULATOR) and by hand.
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export WINEPREFIX="${WINEPREFIX:-${ORV_CACHE:-/var/cache/orvelantrix}/wine}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
BIN="${ORV_BIN_DIR:-$HERE/../build/bin}"
if [ -d "$BIN" ]; then
  export WINEPATH="$(cd "$BIN" && pwd | sed 's|/|\\|g; s|^|Z:|')"
fi
# Inside a GUI session (tests/gui-session.sh) every program runs on the session's desktop.
if [ -n "${ORV_WINE_DESKTOP:-}" ]; then
  exec wine "$ORV_GUI_LAUNCHER" "$ORV_WINE_DESKTOP" "$@"
fi
exec wine "$@"
