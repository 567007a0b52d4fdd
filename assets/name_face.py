#!/usr/bin/env python3
"""Gives a cut face a name of its own: u235 Sans for Liberation Sans, u235 Sans Arabic for Noto
Sans Arabic.

The faces' licence (SIL Open Font License 1.1) lets a Modified Version, as a cut face is, be
embedded and passed on only under a name other than the Reserved Font Names of the original,
"Liberation" and "Arimo" for Liberation Sans; Noto Sans Arabic reserves none, and is named after
the program all the same, so that no cut face passes for its original. Every name record that names the face (family, full name, unique id,
PostScript name and their typographic and compatible forms) is written anew from the new family
and the face's own style; the copyright, the trademark notice and the licence stay as they are,
and the description says what the face was cut from. Reads any flavour fontTools reads (TrueType,
WOFF2) and writes the same flavour.

    name_face.py INPUT OUTPUT [FAMILY]
"""

import sys

from fontTools.ttLib import TTFont

# The family that the window and the page draw with: both take it from the face itself.
FAMILY = "u235 Sans"
# The records that name the face: family (1, 16, 21), style (2, 17, 22), unique id (3), full
# name (4, 18), PostScript name (6) and the PostScript prefixes of variations (20, 25).
NAMING_IDS = (1, 2, 3, 4, 6, 16, 17, 18, 20, 21, 22, 25)


def rename(font: TTFont, family: str = FAMILY) -> None:
    names = font["name"]
    original = names.getDebugName(1)
    style = names.getDebugName(2) or "Regular"
    version = names.getDebugName(5) or ""
    full = family if style == "Regular" else f"{family} {style}"
    postscript = family.replace(" ", "") + "-" + style.replace(" ", "")
    new = {
        1: family,
        2: style,
        3: f"{full}; {version}".strip("; "),
        4: full,
        6: postscript,
        10: (f"{original} {version.removeprefix('Version ')}, cut by u235's build to the "
             "characters the program shows and renamed, as its licence asks of a Modified "
             "Version."),
    }
    # Written for every platform and language the family is named in, the legacy Mac one too.
    platforms = {(r.platformID, r.platEncID, r.langID) for r in names.names if r.nameID == 1}
    for name_id in {r.nameID for r in names.names} & (set(NAMING_IDS) | set(new)):
        names.removeNames(nameID=name_id)
    for name_id, text in new.items():
        for platform, encoding, language in platforms:
            names.setName(text, name_id, platform, encoding, language)


def main() -> int:
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: name_face.py INPUT OUTPUT [FAMILY]")
    # Nothing but the names changes: no table is made anew from the glyphs, no date is stamped.
    font = TTFont(sys.argv[1], recalcBBoxes=False, recalcTimestamp=False)
    rename(font, *sys.argv[3:])
    font.save(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
