# Helpers of the whole-build tests with the real workers (sourced by their scripts).

# winpath UNIXPATH: the path as Wine's Z: drive names it.
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | sed 's|/|\\|g')"; }

# hexarg TEXT: "hex:" and the UTF-8 bytes of TEXT in hexadecimal, the form builder_drive
# takes a folder in, so that no name depends on the shell's or Wine's locale.
hexarg() { printf 'hex:%s' "$(printf '%s' "$1" | od -An -tx1 | tr -d ' \n')"; }

# clip FILE 4:3|16:9 SECONDS FREQUENCY [noisy]: H.264 and AAC in MP4, as a camera or an
# editor would hand them over. A noisy clip is large (about 3 MB a second), as a camera's
# are, so that its encode reads the file for as long as it runs.
clip() {
  local size=640x480 filter=()
  [ "$2" = 16:9 ] && size=1280x720
  [ "${5:-}" = noisy ] && filter=(-vf noise=alls=30:allf=t)
  ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc=size=$size:rate=25" \
    -f lavfi -i "sine=frequency=$4:sample_rate=48000" -t "$3" "${filter[@]}" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 128k -y "$1"
}

# The folder of the product's log files in the Wine prefix.
log_dir() {
  printf '%s/AppData/Local/Orvelantrix/Logs' \
    "$(find "${WINEPREFIX:-/var/cache/orvelantrix/wine}/drive_c/users" -maxdepth 1 -mindepth 1 -type d ! -name Public | head -1)"
}

# require_workers: exits with 77 (the test is skipped) while a program of the build or the
# DVD checker is missing.
require_workers() {
  local program
  for program in builder.exe Ambrel.exe Lorim.exe Tessel.exe defs.dat; do
    if [ ! -e "$ORV_BIN/$program" ]; then
      echo "skipped: $ORV_BIN/$program is not built yet"
      exit 77
    fi
  done
  [ -x "$ORV_NATIVE_BIN/dvdcheck" ] || { echo "skipped: no dvdcheck"; exit 77; }
}
