#!/usr/bin/env python3
"""Checks the faces a build embeds (every .ttf and .woff2 in a folder): a regular and a bold face
of the family u235 Sans and of u235 Sans Arabic, named so in every record that names them, with
none of the names the faces' licence reserves to the original (Liberation, Arimo) nor the
original's family (Noto), and with the original's copyright and licence kept.

    face_names.py FOLDER
"""

import pathlib
import sys

from fontTools.ttLib import TTFont

FAMILIES = ("u235 Sans", "u235 Sans Arabic")
RESERVED = ("Liberation", "Arimo", "Noto")
# Family, style, unique id, full name, PostScript name and their other forms.
NAMING_IDS = {1, 2, 3, 4, 6, 16, 17, 18, 20, 21, 22, 25}


def faults(path: pathlib.Path) -> list:
    names = TTFont(str(path))["name"]
    style = names.getDebugName(2)
    family = names.getDebugName(1)
    if family not in FAMILIES:
        return [f"of the family {family!r}, not one of {FAMILIES}"]
    expected = {
        1: family,
        4: family if style == "Regular" else f"{family} {style}",
        6: f"{family.replace(' ', '')}-{style}",
    }
    found = []
    for record in names.names:
        text = record.toUnicode()
        if record.nameID in expected and text != expected[record.nameID]:
            found.append(f"name {record.nameID} is {text!r}, not {expected[record.nameID]!r}")
        if record.nameID in NAMING_IDS and any(word in text for word in RESERVED):
            found.append(f"name {record.nameID} keeps a reserved name: {text!r}")
    for name_id in (0, 13):
        if not names.getDebugName(name_id):
            found.append(f"name {name_id} (copyright, licence) is gone")
    return found


def main() -> int:
    folder = pathlib.Path(sys.argv[1])
    faces = sorted(p for p in folder.iterdir() if p.suffix in (".ttf", ".woff2"))
    styles = sorted((TTFont(str(p))["name"].getDebugName(1), TTFont(str(p))["name"].getDebugName(2))
                    for p in faces)
    wanted = sorted((family, style) for family in FAMILIES for style in ("Bold", "Regular"))
    failed = styles != wanted
    if failed:
        print(f"{folder}: faces {styles}, not a regular and a bold one of each of {FAMILIES}")
    for path in faces:
        for fault in faults(path):
            print(f"{path.name}: {fault}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
