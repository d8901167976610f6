#!/bin/bash
# scripts/retry_report.py over a real CTest run with retries, as test.sh makes one: a test
# that fails once, one that times out once, one that fails every time, one that passes.
# Only the first two are named, each with the kind of its failed run and what it printed.
set -uo pipefail
tmp="$ORV_TEST_TMP"
rm -rf "${tmp:?}"/*
mkdir -p "$tmp/src"
cat >"$tmp/src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(retries NONE)
enable_testing()
# Each test counts its runs in a file of its own and behaves by its run number.
function(counted name script)
  add_test(NAME ${name} COMMAND bash -c "n=$(cat ${name}.n 2>/dev/null || echo 0); echo $((n + 1)) >${name}.n; ${script}")
endfunction()
counted(fails_once "echo \"${CMAKE_CURRENT_SOURCE_DIR}/Demo.cpp:7: Failure\"; echo 'Value of: ready'; echo '[  FAILED  ] Demo.Ready (5 ms)'; [ $n -ge 1 ]")
counted(hangs_once "echo 'ran up to here'; [ $n -ge 1 ] || sleep 20")
set_tests_properties(hangs_once PROPERTIES TIMEOUT 2)
counted(always_fails "echo broken; false")
counted(passes "true")
EOF
cmake -S "$tmp/src" -B "$tmp/build" >/dev/null || exit 1
ctest --test-dir "$tmp/build" --output-on-failure --repeat until-pass:3 -j4 >"$tmp/console.log" 2>&1
python3 "$ORV_SOURCE/scripts/retry_report.py" "$tmp/build/Testing/Temporary/LastTest.log" "$tmp/console.log" \
  "$tmp/retried.txt" >"$tmp/report.txt"
cat "$tmp/report.txt"

fail=0
check() { # what, command...
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}
check "the list names the two retried tests" \
  bash -c '[ "$(sort "$1")" = "$(printf "fails_once\nhangs_once\n")" ]' _ "$tmp/retried.txt"
check "the report's last line names them" bash -c 'tail -n 1 "$1" | grep -qx "test.sh: passed only on a retry: .*"' _ "$tmp/report.txt"
check "a test that failed every time is not among them" bash -c '! grep -q always_fails "$1"' _ "$tmp/report.txt"
check "nor a test that passed" bash -c '! grep -q " passes" "$1"' _ "$tmp/report.txt"
check "the timed-out run is called a time-out" grep -q -- "--- hangs_once: run 1 of it: Timeout" "$tmp/report.txt"
check "it shows what that run printed" grep -q "ran up to here" "$tmp/report.txt"
check "the failed run shows its failure report" grep -q "Demo.cpp:7: Failure" "$tmp/report.txt"

# No CTest log (the run never started): no names, an empty list.
python3 "$ORV_SOURCE/scripts/retry_report.py" "$tmp/none.log" "$tmp/console.log" "$tmp/none.txt" >"$tmp/none.out"
check "without a log nothing is named" bash -c '[ ! -s "$1" ] && [ -f "$2" ] && [ ! -s "$2" ]' _ "$tmp/none.out" "$tmp/none.txt"
exit $fail
