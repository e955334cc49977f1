#!/usr/bin/env python3
"""One test of one end-to-end line: prints, for bash to eval, the line's
prefix (bits), its environment and its command as CTest lists it (ctest
--show-only=json-v1 on standard input), with its tests narrowed to TEST and
its declared count to 1. Refuses a line CTest does not list, or a test that
is not one of the line's, naming what there is instead.
    line-test.py ROOT LINE TEST < tests.json"""
import glob
import json
import shlex
import sys

root, line, test = sys.argv[1:4]
sys.path.insert(0, f"{root}/tests/e2e")
import count_tests  # noqa: E402 (found through the path above)

tests = {t["name"]: t for t in json.load(sys.stdin)["tests"]}
lines = [name for name, t in tests.items() if "--expect-tests=" in " ".join(t["command"])]
if line not in lines:
    sys.exit(f"line-test.py: no line is named \"{line}\"; the lines are:\n  " + "\n  ".join(lines))
command = tests[line]["command"]
environment = next((p["value"] for p in tests[line].get("properties", [])
                    if p["name"] == "ENVIRONMENT"), [])
test_filter = next((a.split("=", 1)[1] for a in command if a.startswith("--gtest_filter=")), "*")
disabled = "--gtest_also_run_disabled_tests" in command
names = count_tests.tests_in(sorted(glob.glob(f"{root}/tests/e2e/*_test.cc")))
own = [name for name in names if count_tests.runs(name, test_filter, disabled)]
if test not in own:
    sys.exit(f"line-test.py: {test} is not one of the line's tests; they are:\n  " + "\n  ".join(own))
command = [a for a in command if not a.startswith(("--gtest_filter=", "--expect-tests="))]
command += [f"--gtest_filter={test}", "--expect-tests=1"]
# run.sh --bound kLineRuns BITS PROGRAM ...
print(f"bits={shlex.quote(command[3])}")
print("environment=(" + " ".join(shlex.quote(e) for e in environment) + ")")
print("command=(" + " ".join(shlex.quote(a) for a in command) + ")")
