#!/usr/bin/env python3
"""Lists the includes in a source tree that run against the layers' direction.

The build already keeps each library from resolving the headers of the layers above it, but a
header is compiled wherever it is included, so a core header that only upper layers include
could still reach upwards, and every library sees the Qt include root. This check reads the
includes themselves:

- a core folder includes only itself and the layers below it;
- a ui/ folder also includes the ui/ folders of its own layer and of the layers below it;
- no folder but the shell includes the shell, none but cli includes cli;
- cli includes no ui/ folder and not the shell;
- outside ui/ folders and the shell, no Qt GUI header (QtGui, QtWidgets and those on them).

Usage: check_layers.py SRC --qt-headers QT_INCLUDE_ROOT --layer common --layer model=common ...
Each --layer names a core layer and the layers directly below it; give them from the bottom up.
Prints one line per wrong include, "path:line: [kind] why", and exits 1 when it finds any.
"""
import argparse
import os
import re
import sys

GUI_MODULES = ("QtGui", "QtWidgets", "QtSvg", "QtSvgWidgets", "QtOpenGL", "QtOpenGLWidgets",
               "QtPrintSupport")
QUOTED = re.compile(r'\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r'\s*#\s*include\s*<([^>]+)>')


def layer_map(pairs):
    """Each layer with every layer below it, directly or not."""
    below = {}
    for pair in pairs:
        name, _, direct = pair.partition("=")
        reach = set()
        for lower in filter(None, direct.split(",")):
            if lower not in below:
                sys.exit("check_layers: %s is named below %s before it is given" % (lower, name))
            reach |= {lower} | below[lower]
        below[name] = reach
    return below


def gui_header_names(qt_root):
    names = set()
    for module in GUI_MODULES:
        folder = os.path.join(qt_root, module)
        if os.path.isdir(folder):
            names.update(name for name in os.listdir(folder) if "." not in name)
    return names


def folder_of(path):
    """The top folder and whether it is a ui/ folder, for a path relative to the source root."""
    parts = path.split("/")
    return parts[0], len(parts) > 2 and parts[1] == "ui"


def direction_fault(source, target, below):
    """Why an include from one folder of the tree into another runs the wrong way, if it does."""
    (top, in_ui), (to, to_ui) = source, target
    if to == "shell" and top != "shell":
        return "shell", "includes the shell, which nothing below it may"
    if to == "cli" and top != "cli":
        return "cli", "includes cli, which nothing may"
    if top == "cli":
        if to_ui:
            return "cli-gui", "cli includes the GUI folder %s/ui" % to
        return None
    if top not in below or to not in below:
        return None
    if to != top and to not in below[top]:
        return "upward", "%s%s includes %s%s, which is not below it" % (
            top, "/ui" if in_ui else "", to, "/ui" if to_ui else "")
    if to_ui and not in_ui:
        return "core-ui", "the core folder %s includes the GUI folder %s/ui" % (top, to)
    return None


def faults_in(src, path, below, gui_headers):
    relative = os.path.relpath(path, src).replace(os.sep, "/")
    source = folder_of(relative)
    gui_allowed = source[1] or source[0] == "shell"
    here = os.path.dirname(path)
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            quoted, angled = QUOTED.match(line), ANGLED.match(line)
            fault = None
            if quoted:
                written = quoted.group(1)
                beside = os.path.normpath(os.path.join(here, written))
                if os.path.isfile(beside):
                    # Found beside the includer first, the way the compiler looks.
                    target = os.path.relpath(beside, src).replace(os.sep, "/")
                    if target.startswith("../"):
                        fault = "outside", "reaches out of the source tree for %s" % written
                    elif folder_of(target) != source:
                        fault = direction_fault(source, folder_of(target), below) or (
                            "relative", "reaches %s by a relative path" % target)
                else:
                    fault = direction_fault(source, folder_of(written), below)
            elif angled and not gui_allowed:
                written = angled.group(1)
                module = written.split("/")[0]
                if module in GUI_MODULES or ("/" not in written and written in gui_headers):
                    fault = "gui-header", "the Qt GUI header <%s> outside ui/ and the shell" % (
                        written)
            if fault:
                yield "%s:%d: [%s] %s" % (path, number, fault[0], fault[1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src")
    parser.add_argument("--qt-headers", required=True,
                        help="Qt's include root, holding a folder per module")
    parser.add_argument("--layer", action="append", default=[], required=True,
                        help="a core layer, then = and the layers directly below it")
    arguments = parser.parse_args()
    below = layer_map(arguments.layer)
    gui_headers = gui_header_names(arguments.qt_headers)
    if not gui_headers:
        sys.exit("check_layers: no Qt GUI headers under %s" % arguments.qt_headers)
    found = []
    for root, folders, files in os.walk(arguments.src):
        folders.sort()
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                found.extend(faults_in(arguments.src, os.path.join(root, name), below,
                                       gui_headers))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
