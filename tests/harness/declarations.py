#!/usr/bin/env python3
"""Checks the end-to-end lines as CTest declares them (ctest --show-only=json-v1
on standard input): every line needs its prefix's fixture and lock, none a
prefix set-up of another kind; each CTest time-out outlasts all that the
script it runs may wait, as scripts/wine/timeouts.sh adds it up, by a
minute; every line runs as one user, in that user's locale; a line is judged
by its program's exit status and its declared count, and a red twin only by
its own reason's words; every name is taken as written by `ctest -R`.
Prints each fault found and exits 1 when there is one.
   declarations.py ROOT < tests.json"""
import json
import re
import subprocess
import sys

root = sys.argv[1]
tests = json.load(sys.stdin)["tests"]
faults = []


def longest(step):
    """All that a step may wait, as scripts/wine/timeouts.sh adds it up."""
    return int(subprocess.run([f"{root}/scripts/wine/timeouts.sh", step], check=True,
                              capture_output=True, text=True).stdout)


def layout(name):
    return subprocess.run([f"{root}/scripts/wine/layout.sh", name], check=True,
                          capture_output=True, text=True).stdout.strip()


def e2e_program(bits):
    return subprocess.run(["bash", "-c", 'source "$1"; e2e_program "$2"', "_",
                           f"{root}/scripts/wine/layout.sh", bits],
                          check=True, capture_output=True, text=True).stdout.strip()


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


by_name = {t["name"]: (t, properties(t)) for t in tests}
lines = {name: (t, p) for name, (t, p) in by_name.items() if t["command"][0].endswith("/scripts/wine/run.sh")}

# The fixtures: the display and both prefixes, the same on every machine.
setup_list = [(fixture, name) for name, (_, p) in by_name.items() for fixture in p.get("FIXTURES_SETUP", [])]
setups = dict(setup_list)
if len(setup_list) != len(setups):
    faults.append(f"a fixture is set up by more than one test: {sorted(f for f, _ in setup_list)}")
cleanups = {fixture for _, p in by_name.values() for fixture in p.get("FIXTURES_CLEANUP", [])}
if set(setups) != {"display", "prefix32", "prefix64"} or cleanups != set(setups):
    faults.append(f"fixtures set up {sorted(setups)} and cleaned up {sorted(cleanups)}, "
                  "not the display and both prefixes")
# Each test's CTest time-out outlasts all that its script may wait.
steps = {"display": "display", "prefix32": "prefix-setup", "prefix64": "prefix-setup"}
cleanup_steps = {"display": "display-stop", "prefix32": "prefix-cleanup", "prefix64": "prefix-cleanup"}
def outlasts(name, p, step):
    if p.get("TIMEOUT", 0) < longest(step) + 60:
        faults.append(f"{name}: time-out {p.get('TIMEOUT')} s, not a minute above all its script "
                      f"may wait ({longest(step)} s, timeouts.sh {step})")
for fixture, name in setups.items():
    test, p = by_name[name]
    outlasts(name, p, steps.get(fixture, "all"))
    bits = fixture[len("prefix"):] if fixture.startswith("prefix") else ""
    if bits and (test["command"][-2:] != ["setup", bits] or p.get("RESOURCE_LOCK") != [fixture]
                 or p.get("FIXTURES_REQUIRED") != ["display"]):
        faults.append(f"{name}: not the set-up of the {bits}-bit prefix, under its lock, after the display")
for name, (test, p) in by_name.items():
    for fixture in p.get("FIXTURES_CLEANUP", []):
        outlasts(name, p, cleanup_steps.get(fixture, "all"))
failure_paths = [(name, p) for name, (t, p) in by_name.items()
                 if t["command"][-1].endswith("/tests/harness/wine/failure-paths.bats")]
if len(failure_paths) != 1:
    faults.append(f"{len(failure_paths)} tests run the failure paths under Wine, not one")
for name, p in failure_paths:
    outlasts(name, p, "failure-paths")
checked = set(lines) | set(setups.values()) | {n for n, p in failure_paths} | {
    n for n, (_, p) in by_name.items() if p.get("FIXTURES_CLEANUP")}
for name in set(by_name) - checked:
    faults.append(f"{name}: a test whose time-out nothing checks")

if not lines:
    faults.append("no line is declared")
player_x86 = layout("player_x86")
win98_copy = layout("win98_copy")
for name, (test, p) in lines.items():
    command = test["command"]
    if command[1:3] == ["--bound", "kLineRuns"]:
        command = command[:1] + command[3:]
    else:
        faults.append(f"{name}: its program is not bounded by kLineRuns (run.sh --bound)")
    bits, program, arguments = command[1], command[2], command[3:]
    prefix = f"prefix{bits}"
    if not {"display", prefix} <= set(p.get("FIXTURES_REQUIRED", [])):
        faults.append(f"{name}: does not require the display and the fixture {prefix}")
    if p.get("RESOURCE_LOCK") != [prefix]:
        faults.append(f"{name}: locks {p.get('RESOURCE_LOCK')}, not {prefix}")
    outlasts(name, p, "line")
    counts = [a for a in arguments if a.startswith("--expect-tests=")]
    if len(counts) != 1 or not re.fullmatch(r"--expect-tests=[1-9][0-9]*", counts[0]):
        faults.append(f"{name}: declares its tests as {counts}, not one --expect-tests=N")
    # 32-bit code: the prefix's own half, the 32-bit host (or its Windows 98
    # copy), or the 32-bit player beside a 64-bit host, as layout.sh names them.
    host_32 = e2e_program("32")
    hosts_32 = {host_32, host_32.rsplit("/", 1)[0] + "/" + win98_copy}
    needs_32bit = bits == "32" or program in hosts_32 or f"--player={player_x86}" in arguments
    labels = p.get("LABELS", [])
    if needs_32bit != ("32bit" in labels) or "e2e" not in labels:
        faults.append(f"{name}: labels {labels}, yet it {'runs' if needs_32bit else 'runs no'} 32-bit code")
    # The user the line runs as, whoever runs it: the locale Wine reads and
    # the language the program expects, the one the other's.
    environment = dict(e.split("=", 1) for e in p.get("ENVIRONMENT", []))
    language = [a for a in arguments if a.startswith("--language=")]
    locales = {"--language=ja": "ja_JP.UTF-8", "--language=en": "en_US.UTF-8"}
    if len(language) != 1 or environment.get("LC_ALL") != locales.get(language[0]):
        faults.append(f"{name}: runs as {language} with LC_ALL {environment.get('LC_ALL')}, "
                      "not as one user with that user's locale")
    twin = name.startswith("harness: ") and name.endswith(" is red")
    if twin:
        # Its own reason: the count it declares, and what it is red for.
        declared = counts[0].split("=", 1)[1] if counts else "?"
        ran = {"one test fewer": f"{int(declared) - 1 if declared.isdigit() else '?'} ran: ",
               "skipped": " 1 skipped,", "fails": " 1 failed"}
        own = [words for key, words in ran.items() if key in name]
        reasons = p.get("PASS_REGULAR_EXPRESSION", [])
        if (len(reasons) != 1 or len(own) != 1
                or not reasons[0].startswith(f"line failed: {declared} tests declared, ")
                or own[0] not in reasons[0].replace("\\.", ".")
                or p.get("FAIL_REGULAR_EXPRESSION") != ["line passed"] or p.get("WILL_FAIL")):
            faults.append(f"{name}: a red twin that is green for other reasons than its own")
    elif any(k in p for k in ("PASS_REGULAR_EXPRESSION", "FAIL_REGULAR_EXPRESSION", "WILL_FAIL",
                              "SKIP_RETURN_CODE", "SKIP_REGULAR_EXPRESSION")):
        faults.append(f"{name}: judged by more than its program's exit status")

for name in by_name:
    if re.search(r"[][\\^$.|?*+(){}]", name):
        faults.append(f"{name}: holds a character that ctest -R reads otherwise")
    others = [other for other in by_name if other != name and name in other]
    if others:
        faults.append(f"{name}: ctest -R with this name selects {others} too")

print("\n".join(faults))
sys.exit(1 if faults else 0)
