#!/usr/bin/env python3
"""Compiles the catalogues (po/u235.pot, whose msgids are the German texts, and one po/LL.po per
further language) into a C++ table for the core, and optionally into JSON for the page. A
catalogue that lacks a message, holds one the template does not, leaves one untranslated or fuzzy,
names other placeholders than the German text or holds a caption longer than its box stops the
build with the catalogue's name and line: the rules are the translators' check's (po/check.py).
With --partial, for trying a catalogue out, a message missing, untranslated or fuzzy is shown in
German instead, and said once. A language's direction comes with its catalogue: right to left
where most of the letters of its messages are of a script written so (Arabic, Hebrew, ...), as
Unicode classes them."""

import argparse
import json
import pathlib
import sys
import unicodedata

# The rules are the translators' check's (po/check.py): one set of them for both.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "po"))
import check  # noqa: E402


def right_to_left(texts: list) -> bool:
    """Whether the texts are written from right to left: whether more of their letters are of a
    right-to-left script than of a left-to-right one. Names and words kept as they stand (Nuklitrese,
    JavaScript) are a few among many."""
    directions = [unicodedata.bidirectional(c) for text in texts for c in text]
    return sum(d in ("R", "AL") for d in directions) > directions.count("L")


def cxx_string(text: str) -> str:
    out = []
    for c in text:
        if c in '"\\':
            out.append("\\" + c)
        elif c == "\n":
            out.append("\\n")
        elif ord(c) < 0x20:
            out.append("\\%03o" % ord(c))
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def write_if_changed(path: pathlib.Path, text: str):
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def for_core(entry: dict, front_end: str) -> bool:
    """Whether the core's table for a front end holds the message. Neither holds the page's own
    texts (keys beginning with Page): the core never shows them, and the page carries them in its
    own script. The page's leaves out the desktop program's own (keys beginning with Desktop: its
    command line's and its start's), which the page never shows: a use of one in the page's code
    does not compile."""
    left_out = ("Page", "Desktop") if front_end == "page" else ("Page",)
    return bool(entry["msgid"]) and not entry.get("msgctxt", "").startswith(left_out)


def write_cxx(out: pathlib.Path, languages: list, template: list, tables: list, front_end: str):
    kept = [for_core(e, front_end) for e in template if e["msgid"]]
    tables = [[t for t, keep in zip(table, kept) if keep] for table in tables]
    messages = [e for e in template if for_core(e, front_end)]
    keyed = [(i, e["msgctxt"]) for i, e in enumerate(messages) if e.get("msgctxt")]
    header = ["// Written by core/language/catalogue.py from the catalogues in po/: do not edit.",
              "#pragma once", "", "#include <array>", "#include <cstddef>",
              "#include <string_view>", "", "namespace u235 {", "",
              "/// A message the core composes, by its key in the catalogues.",
              "enum class Text : std::size_t {"]
    header += [f"    {name} = {i}," for i, name in keyed]
    header += ["};", "",
               "namespace catalogue {", "",
               f"inline constexpr std::size_t kLanguages = {len(languages)};",
               f"inline constexpr std::size_t kMessages = {len(messages)};", "",
               "/// The languages' codes, German first.",
               "extern const std::array<std::string_view, kLanguages> kCodes;",
               "/// Every message in every language, in the template's order.",
               "extern const std::array<std::array<std::string_view, kMessages>, kLanguages> kTexts;",
               "/// Whether each language is written from right to left.",
               "extern const std::array<bool, kLanguages> kRightToLeft;",
               "", "}  // namespace catalogue", "}  // namespace u235", ""]
    source = ["// Written by core/language/catalogue.py from the catalogues in po/: do not edit.",
              '#include "language/texts.h"', "", "namespace u235::catalogue {", "",
              "const std::array<std::string_view, kLanguages> kCodes{{"]
    source += [f"    {cxx_string(code)}," for code in languages]
    source += ["}};", "",
               "const std::array<std::array<std::string_view, kMessages>, kLanguages> kTexts{{"]
    for table in tables:
        source.append("    {{")
        source += [f"        {cxx_string(text)}," for text in table]
        source.append("    }},")
    source += ["}};", "", "const std::array<bool, kLanguages> kRightToLeft{{"]
    source += [f"    {'true' if right_to_left(table) else 'false'}," for table in tables]
    source += ["}};", "", "}  // namespace u235::catalogue", ""]
    out.mkdir(parents=True, exist_ok=True)
    write_if_changed(out / "texts.h", "\n".join(header))
    write_if_changed(out / "texts.cpp", "\n".join(source))


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--template", type=pathlib.Path, required=True,
                   help="the German messages (po/u235.pot)")
    p.add_argument("--source-language", default="de")
    p.add_argument("--cxx", type=pathlib.Path, help="the folder for texts.h and texts.cpp")
    p.add_argument("--front-end", choices=("desktop", "page"), default="desktop",
                   help="the front end the C++ table is for")
    p.add_argument("--json", type=pathlib.Path,
                   help="a file for every keyed message in every language, for the page")
    p.add_argument("catalogues", type=pathlib.Path, nargs="*", help="po/LL.po, one per language")
    p.add_argument("--partial", action="store_true",
                   help="show a message missing, untranslated or fuzzy in German instead")
    p.add_argument("--boxes", type=pathlib.Path, help="the boxes and faces (po/boxes.json)")
    a = p.parse_args()
    whole = not a.partial
    errors, notes = [], []
    try:
        boxes = check.Boxes.load(a.boxes or check.BOXES)
        template = check.read_po(a.template)
        errors = check.faults(sorted(a.catalogues), a.template, boxes, whole)
        languages, tables = [a.source_language], [[e["msgid"] for e in template if e["msgid"]]]
        # German first, then English, which the L key reaches first, then the others by code.
        for path in sorted(a.catalogues, key=lambda path: (path.stem != "en", path.stem)):
            texts, german = check.shown_texts(template, check.read_po(path), whole)
            languages.append(path.stem)
            tables.append(texts)
            if german:
                notes.append((path.stem, german, len(texts)))
    except (check.CatalogueError, OSError, UnicodeDecodeError, ValueError, KeyError) as error:
        errors = errors or [str(error)]
    if errors:
        for error in errors:
            print(f"catalogue.py: {error}", file=sys.stderr)
        return 1
    for language, german, total in notes:
        print(f"catalogue.py: {language}: {german} of {total} messages shown in German, as the "
              "catalogue lacks them", file=sys.stderr)
    if a.cxx:
        write_cxx(a.cxx, languages, template, tables, a.front_end)
    if a.json:
        keys = [e.get("msgctxt") for e in template if e["msgid"]]
        data = {language: {k: t for k, t in zip(keys, table) if k}
                for language, table in zip(languages, tables)}
        # What a catalogue tried out lacks, for the page to say once.
        if notes:
            data = {"partial": {language: german for language, german, _ in notes}, **data}
        write_if_changed(a.json, json.dumps(data, ensure_ascii=False, indent=1) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
