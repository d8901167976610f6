#!/bin/bash
# The project file and the DVD description builder on clips made here: the Windows test
# program finds them in the folder named by ORV_MODEL_CLIPS.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TMP="${ORV_TEST_TMP:?}"
mkdir -p "$TMP"
rm -rf "$TMP/clips"
bash "$HERE/make_project_clips.sh" "$TMP/clips"
export ORV_MODEL_CLIPS="Z:$(echo "$TMP/clips" | sed 's|/|\\|g')" ORV_TEST_TMP="Z:$(echo "$TMP" | sed 's|/|\\|g')"
"${ORV_WINE:?}" "${ORV_TEST_BIN:?}/model_file_tests.exe" --gtest_color=no "$@"
