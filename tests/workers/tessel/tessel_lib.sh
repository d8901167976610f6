# Helpers of Tessel's end-to-end tests: clips made by the native encoder, scripts run
# through Tessel the way Builder runs it, and the independent checker.
set -euo pipefail
: "${ORV_BIN:?}" "${ORV_TEST_BIN:?}" "${ORV_NATIVE_BIN:?}" "${ORV_WINE:?}" "${ORV_TEST_TMP:?}"
export WINEDEBUG=-all
FAILURES=0

winpath() { printf 'Z:%s' "$(printf '%s' "$1" | sed 's|/|\\|g')"; }

# clip FILE pal|ntsc 4:3|16:9 SECONDS [FREQUENCY]
clip() {
  local size=720x576 rate=25 target=pal-dvd
  if [ "$2" = ntsc ]; then size=720x480 rate=30000/1001 target=ntsc-dvd; fi
  ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc=size=$size:rate=$rate" \
    -f lavfi -i "sine=frequency=${5:-440}:sample_rate=48000" -t "$4" \
    -target "$target" -aspect "$3" -y "$1"
}

# tessel SCRIPT_FILE EXPECTED_EXIT [FEED_FILE]: runs Tessel on the script (feeding the
# file through a pipe whose descriptor replaces @PIPE@ in the script).
tessel() {
  local out feed=()
  [ $# -ge 3 ] && feed=("$(winpath "$3")")
  out=$("$ORV_WINE" "$ORV_TEST_BIN/tessel_run.exe" "$(winpath "$ORV_BIN/Tessel.exe")" "$(winpath "$1")" "${feed[@]}" 2>&1 | tr -d '\r' || true)
  if ! grep -q "^exit $2\$" <<<"$out"; then
    echo "FAIL: $1: expected exit $2, got: $out"
    FAILURES=$((FAILURES + 1))
    return 1
  fi
}

# check FOLDER EXPECTATION...: the checker, then lsdvd as a second reader.
check() {
  local folder=$1
  shift
  if ! "$ORV_NATIVE_BIN/dvdcheck" "$folder" "$@" > "$folder.check" 2>&1; then
    grep -E 'FAIL|CHECK_VALUE|Zero check|Invalid IFO' "$folder.check" || true
    echo "FAIL: dvdcheck $folder"
    FAILURES=$((FAILURES + 1))
  fi
  grep -E '^dvdcheck: (path|title|vts)' "$folder.check" || true
}

# lsdvd_titles FOLDER N: lsdvd reads N titles.
lsdvd_titles() {
  local n
  n=$(lsdvd "$1" 2>/dev/null | grep -c '^Title: ' || true)
  if [ "$n" != "$2" ]; then
    echo "FAIL: lsdvd reads $n titles in $1, expected $2"
    FAILURES=$((FAILURES + 1))
  fi
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES failure(s)"
    exit 1
  fi
  echo "all passed"
}
