#!/usr/bin/env python3
"""The layer check reports every include of its fixture marked "// caught: KIND", with that
kind, and nothing else: each kind of wrong include is caught, and the right ones pass."""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "tools", "check_layers.py")
FIXTURE = os.path.join(HERE, "layers")
SRC = os.path.join(FIXTURE, "src")
# navigation and undo side by side, so that a layer beside another is not taken as below it.
LAYERS = ["common", "model=common", "navigation=model", "undo=model", "editing=navigation,undo"]
KINDS = {"upward", "core-ui", "gui-header", "shell", "cli", "cli-gui", "relative", "outside"}
MARK = re.compile(r"//\s*caught:\s*(\S+)")
REPORT = re.compile(r"(.+):(\d+): \[([a-z-]+)\] ")


def marked():
    expected = set()
    for root, _, files in os.walk(SRC):
        for name in files:
            path = os.path.join(root, name)
            for number, line in enumerate(open(path, encoding="utf-8"), 1):
                mark = MARK.search(line)
                if mark:
                    expected.add((os.path.relpath(path, SRC), number, mark.group(1)))
    return expected


def reported():
    arguments = [sys.executable, CHECK, SRC, "--qt-headers", os.path.join(FIXTURE, "qt")]
    for layer in LAYERS:
        arguments += ["--layer", layer]
    run = subprocess.run(arguments, capture_output=True, text=True)
    found = set()
    for line in run.stdout.splitlines():
        report = REPORT.match(line)
        if not report:
            sys.exit("not a report line: %r" % line)
        found.add((os.path.relpath(report.group(1), SRC), int(report.group(2)), report.group(3)))
    return run.returncode, found


def main():
    expected = marked()
    code, found = reported()
    faults = []
    if code != 1:
        faults.append("the check exits %d, not 1, on wrong includes" % code)
    faults += ["missed %s:%d [%s]" % case for case in sorted(expected - found)]
    faults += ["wrongly reported %s:%d [%s]" % case for case in sorted(found - expected)]
    untried = KINDS - {kind for _, _, kind in expected}
    if untried:
        faults.append("the fixture tries no include of kind %s" % ", ".join(sorted(untried)))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
