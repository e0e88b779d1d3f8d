#!/usr/bin/env python3
"""Checks that the folders of src/ include each other in one direction only.

Usage: check_includes.py SRC_DIR QTCORE_INCLUDE_DIR

The folders stand in layers, the roof first; a file may include files of its
own folder and of the folders below it, never of a folder above it:

    app > builder > quiz > learn > students > history > practice > dialogs > widgets > library > base

An include without a folder part ("Widgets.h") names the file beside the
including one. A core file (a source of verbanto_core, or a header whose
source is one, or a header of base/ or library/) includes no window header
(a header of app/ or widgets/, or one whose source belongs to verbanto_gui)
and no Qt header outside QtCore. Every broken rule is reported as FILE:LINE: reason; the exit
status is 1 when there is any.
"""
import os
import re
import sys

LAYERS = ["app", "builder", "quiz", "learn", "students", "history", "practice", "dialogs", "widgets",
          "library", "base"]
CORE_ONLY_FOLDERS = {"base", "library", "practice", "history"}
GUI_FOLDERS = {"app", "widgets"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = re.compile(r"target_sources\(\s*(verbanto_core|verbanto_gui)\s+PRIVATE\s+([^)]*)\)", re.S)


def target_sources(src):
    """{'folder/File.cpp': 'verbanto_core' or 'verbanto_gui'} from the CMake lists."""
    owner = {}
    for folder in os.listdir(src):
        lists = os.path.join(src, folder, "CMakeLists.txt")
        if not os.path.isfile(lists):
            continue
        with open(lists, encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for target, files in SOURCES.findall(text):
            for name in files.split():
                owner[folder + "/" + name] = target
    return owner


def is_core(path, owner):
    """True for a file of the core library; path is relative to src/."""
    folder = path.split("/", 1)[0]
    stem, ext = os.path.splitext(path)
    source = owner.get(stem + ".cpp")
    if source:
        return source == "verbanto_core"
    if ext == ".cpp":
        return False  # not in either library: a program's main or a tool
    return folder in CORE_ONLY_FOLDERS


def is_window_header(path, owner):
    folder = path.split("/", 1)[0]
    if folder in GUI_FOLDERS:
        return True
    stem, _ = os.path.splitext(path)
    return owner.get(stem + ".cpp") == "verbanto_gui" or (
        stem + ".cpp" not in owner and folder not in CORE_ONLY_FOLDERS)


def resolved(src, folder, target):
    """The include as a path relative to src/: a path with a folder part
    names a file of src/; one without (or starting with ./ or ../) is the
    file beside the including one, relative to its folder. None for a file
    found in neither place (a generated header)."""
    if "/" in target and not target.startswith("."):
        return target
    beside = os.path.normpath(os.path.join(folder, target))
    if os.path.isfile(beside):
        return os.path.relpath(beside, src).replace(os.sep, "/")
    return None


def main():
    src, qtcore = sys.argv[1], sys.argv[2]
    owner = target_sources(src)
    problems = []
    for folder in sorted(os.listdir(src)):
        root = os.path.join(src, folder)
        if not os.path.isdir(root):
            continue
        if folder not in LAYERS:
            problems.append(f"{root}: the folder {folder}/ has no place in the include order")
            continue
        for dirpath, _, files in os.walk(root):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, src).replace(os.sep, "/")
                core = is_core(rel, owner)
                with open(full, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        kind, target = m.groups()
                        where = f"{full}:{number}"
                        if kind == '"':
                            target = resolved(src, dirpath, target)
                            if target is None:
                                continue  # a generated header
                            other = target.split("/", 1)[0]
                            if other not in LAYERS:
                                continue
                            if LAYERS.index(other) < LAYERS.index(folder):
                                problems.append(f"{where}: {folder}/ includes {target}, "
                                                f"but {other}/ stands above {folder}/")
                            elif core and is_window_header(target, owner):
                                problems.append(f"{where}: the core file {rel} includes "
                                                f"the window header {target}")
                        elif core and target.startswith("Q") and "/" not in target:
                            if not os.path.exists(os.path.join(qtcore, target)):
                                problems.append(f"{where}: the core file {rel} includes "
                                                f"<{target}>, which is not part of QtCore")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the order of the folders")
        return 1
    print("The includes of src/ keep the order of the folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
