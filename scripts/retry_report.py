#!/usr/bin/env python3
"""Names the tests of a CTest run that failed at first and passed on a later run.

    retry_report.py <LastTest.log> <ctest console output> <list file>

CTest runs a failing test again (--repeat until-pass) and then counts it as passed; such
a test hides a fault. This prints one line naming them all, then for each failed run its
kind (Failed, Timeout, Exception: ...) and what its output tells, and writes the names
to the list file, one a line (an empty file when there are none).
"""
import re
import sys

SHOWN = 40  # lines of a failed run's output shown at most


def telling_lines(output):
    """GoogleTest's failure reports when there are any, else the end of the output (a
    program that crashed, hung or failed at its exit after its tests passed)."""
    shown, inside = [], False
    for line in output:
        if re.search(r":\d+: Failure$", line):
            inside = True
        if inside:
            shown.append(line)
        if line.startswith("[  FAILED  ]") and "ms)" in line:
            inside = False
    return shown[:SHOWN] if shown else output[-SHOWN:]


def runs(log_path):
    """(test name, passed?, output lines) for every run, in the order of the log."""
    name, output, inside = None, [], False
    with open(log_path, errors="replace") as log:
        for line in log:
            line = line.rstrip("\n")
            m = re.match(r"\d+/\d+ Test: (.+)$", line)
            if m:
                name, output, inside = m.group(1), [], False
            elif line == "Output:":
                inside = True
            elif line == "<end of output>":
                inside = False
            elif inside:
                if not line.startswith("-" * 20):
                    output.append(line)
            elif name and line in ("Test Passed.", "Test Failed."):
                yield name, line == "Test Passed.", output
                name = None


def failure_kinds(console_path):
    """Test name -> kinds of its failed runs, as the console reported them."""
    kinds = {}
    pattern = re.compile(r"Test +#\d+: (\S+) \.+\s*\*\*\*(.+?)\s+[\d.]+ sec")
    with open(console_path, errors="replace") as console:
        for line in console:
            m = pattern.search(line)
            if m:
                kinds.setdefault(m.group(1), []).append(m.group(2).strip())
    return kinds


def main():
    log_path, console_path, list_path = sys.argv[1:4]
    failed, passed = {}, set()
    for name, ok, output in runs(log_path):
        if ok:
            passed.add(name)
        else:
            failed.setdefault(name, []).append(output)
    kinds = failure_kinds(console_path)
    retried = [n for n in failed if n in passed]
    with open(list_path, "w") as out:
        out.writelines(n + "\n" for n in retried)
    if not retried:
        return
    print("test.sh: passed only on a retry: " + " ".join(retried))
    for name in retried:
        for i, output in enumerate(failed[name]):
            kind = kinds.get(name, [])
            kind = kind[i] if i < len(kind) else "Failed"
            print(f"--- {name}: run {i + 1} of it: {kind}")
            for line in telling_lines(output):
                print("    " + line)
    print("test.sh: passed only on a retry: " + " ".join(retried))


if __name__ == "__main__":
    main()
