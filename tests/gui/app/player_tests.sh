#!/bin/bash
# Runs a test program of the preview player ($1) on clips made here by the native ffmpeg.
# Sound goes to ALSA's null device: with no sound card the graph renders only the
# picture and refuses every volume.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TMP="${ORV_TEST_TMP:?}"
exe="${1:?test program}"
shift
mkdir -p "$TMP"
[ -n "${KEEP_CLIPS:-}" ] || rm -rf "$TMP/clips"
bash "$HERE/make_player_clips.sh" "$TMP/clips"
mkdir -p "$TMP/home"
printf 'pcm.!default { type null }\n' > "$TMP/home/.asoundrc"
export HOME="$TMP/home" ORV_PLAYER_CLIPS="$TMP/clips" ORV_TEST_TMP="$TMP"
"${ORV_WINE:?}" "${ORV_TEST_BIN:?}/$exe" --gtest_color=no "$@"
