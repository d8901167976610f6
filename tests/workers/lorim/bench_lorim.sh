#!/bin/bash
# Runs Lorim's benchmark under Wine (not part of the test run). Build first.
#   tests/workers/lorim/bench_lorim.sh [megabytes]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
export ORV_BIN_DIR="$ROOT/build/bin"
exec "$ROOT/tests/wine-run.sh" "$ROOT/build/tests/bin/lorim_bench.exe" "${1:-256}"
