#!/usr/bin/python3
"""scripts/run-ctest on a small project whose tests fail on demand: a
real-time test that fails once is repeated and named FLAKY, and the run
passes; a real-time test that fails twice, or any other test that fails
once, fails the run; nothing else is repeated.

usage: run_ctest_test.py RUN-CTEST CMAKE CTEST WORK
"""

import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PARTS = ["core", "prepare", "flaky", "steady", "broken"]
FLAKY_NAME = "Window.Flaky/0  # GetParam() = 0"

# What fails, then the run's status, the runs of each part, and the FLAKY
# lines the output must hold (where it happened and in the summary).
CASES = [
    ("", 0, {}, 0),
    ("flaky", 0, {"flaky": 2}, 2),
    ("core", 1, {}, 0),
    ("core flaky", 1, {"flaky": 2}, 2),
    ("broken", 1, {"broken": 2}, 0),
]


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    runner, cmake, ctest, work = os.path.abspath(argv[1]), argv[2], argv[3], os.path.abspath(argv[4])
    shutil.rmtree(work, ignore_errors=True)
    build = os.path.join(work, "build")
    subprocess.run([cmake, "-S", HERE, "-B", build], check=True, stdout=subprocess.DEVNULL)
    failures = 0
    for case, status, runs, flaky_lines in CASES:
        state = os.path.join(work, "state-" + (case.replace(" ", "-") or "none"))
        os.makedirs(state)
        env = dict(os.environ, CTEST=ctest, RUN_CTEST_CASE=case, RUN_CTEST_STATE=state)
        done = subprocess.run([runner, "-j2"], cwd=build, env=env, capture_output=True, text=True)
        out = done.stdout + done.stderr
        problems = []
        if done.returncode != status:
            problems.append("exit status %d, not %d" % (done.returncode, status))
        for part in PARTS:
            with open(os.path.join(state, part)) as f:
                ran = int(f.read())
            if ran != runs.get(part, 1):
                problems.append("%s ran %d times, not %d" % (part, ran, runs.get(part, 1)))
        lines = out.splitlines()
        flaky = [line for line in lines if line.startswith("FLAKY: ")]
        if len(flaky) != flaky_lines or any(not line.startswith("FLAKY: " + FLAKY_NAME) for line in flaky):
            problems.append("FLAKY lines: %r" % flaky)
        if "broken" in case and "FAILED: window_broken (failed twice)" not in lines:
            problems.append("no FAILED line for window_broken")
        if "core" in case and not any(line.startswith("FAILED: core ") for line in lines):
            problems.append("no FAILED line for core")
        if problems:
            failures += 1
            print("FAIL: case %r: %s" % (case, "; ".join(problems)))
            print("  " + out.replace("\n", "\n  "))
        else:
            print("ok: case %r" % case)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
