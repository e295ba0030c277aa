#!/usr/bin/env python3
"""Checks that the program's folders form layers.

Reads every #include "folder/..." of the program's folders and fails when
- a folder of the program is included from platform/ (the virtual PC knows nothing of
  the program), or
- a program of its own at the top (cli/) is included from another folder, or
- two folders reach each other, directly or through others (a circle),
naming for each include that closes a circle the file and the header;
- inside a folder cut into rooms (ROOMS), a room includes a room above it: draw/ is
  the drawing as data (draw/model/: records, pool, effects, geometry, text shapes, file
  records), its screen (draw/screen/) on it, and the editor's commands and dialogs
  (draw/ itself) on both.

usage: check_layers.py [ROOT]   (ROOT defaults to the project's root)
"""
import pathlib
import re
import sys

FOLDERS = ["platform", "core", "video", "ui", "output", "engine",
           "import", "setup", "draw", "demo", "shell", "cli"]
TOP = {"cli"}  # programs of their own: they include the layers, nothing includes them
# Rooms of a folder, bottom to top; "" is the folder itself.
ROOMS = {"draw": ["model", "screen", ""]}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([^"]+)"', re.MULTILINE)


def includes(root, folder):
    """(file, included folder, header inside it) for every #include "x/..." of a folder."""
    base = root / folder
    if not base.is_dir():
        return
    for path in sorted(base.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            yield path, match.group(1), match.group(2)


def read_edges(root):
    """{(from, to): [(file, header), ...]} for includes between different folders."""
    edges = {}
    for folder in FOLDERS:
        for path, target, header in includes(root, folder):
            if target in FOLDERS and target != folder:
                where = str(path.relative_to(root))
                edges.setdefault((folder, target), []).append((where, f"{target}/{header}"))
    return edges


def reaches(edges, start, goal):
    """True when goal can be reached from start along the include edges."""
    seen, todo = set(), [start]
    while todo:
        node = todo.pop()
        if node == goal:
            return True
        if node in seen:
            continue
        seen.add(node)
        todo.extend(b for (a, b) in edges if a == node)
    return False


def room_of(folder, relative):
    """The room of a file (path inside its folder), by its first sub-folder."""
    parts = relative.split("/")
    return parts[0] if len(parts) > 1 and parts[0] in ROOMS[folder] else ""


def room_faults(root):
    """An include from a room of a folder into a room above it, for every such include."""
    faults = []
    for folder, rooms in ROOMS.items():
        for path, target, header in includes(root, folder):
            if target != folder:
                continue
            here = room_of(folder, str(path.relative_to(root / folder)))
            there = room_of(folder, header)
            if rooms.index(there) > rooms.index(here):
                faults.append(f"{path.relative_to(root)} includes {folder}/{header}, "
                              f"a room above {folder}/{here or '.'}")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).resolve().parent.parent)
    edges = read_edges(root)
    faults = []
    for (a, b), places in sorted(edges.items()):
        if a == "platform":
            faults.append(f"platform/ includes the program's {b}/:")
        elif b in TOP:
            faults.append(f"{a}/ includes {b}/, which nothing may include:")
        elif reaches(edges, b, a):
            faults.append(f"circle: {a}/ includes {b}/, and {b}/ reaches back to {a}/:")
        else:
            continue
        faults.extend(f"  {file} includes {header}" for file, header in places)
    faults.extend(room_faults(root))
    if faults:
        print("\n".join(faults))
        return 1
    order = sorted({f for pair in edges for f in pair}, key=FOLDERS.index)
    print("layers hold:", " ".join(order), "; rooms hold:",
          " ".join(f"{f}/({' < '.join(r or '.' for r in rooms)})" for f, rooms in ROOMS.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
