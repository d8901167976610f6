#!/bin/bash
# The media library on clips made here by the native ffmpeg: the Windows test program
# reads them (and what ffprobe says of them) from the folder in ORV_MEDIA_CLIPS.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TMP="${ORV_TEST_TMP:?}"
mkdir -p "$TMP"
rm -rf "$TMP/clips"
bash "$HERE/make_media_clips.sh" "$TMP/clips"
export ORV_MEDIA_CLIPS="$TMP/clips" ORV_TEST_TMP="$TMP"
"${ORV_WINE:?}" "${ORV_TEST_BIN:?}/model_media_clip_tests.exe" --gtest_color=no "$@"
