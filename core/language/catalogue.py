#!/usr/bin/env python3
"""Compiles the catalogues (po/u235.pot, whose msgids are the German texts, and one po/LL.po per
further language) into a C++ table for the core, and optionally into JSON for the page. A
catalogue that lacks a message, holds one the template does not, leaves one untranslated or fuzzy,
or names other placeholders than the German text stops the build with the catalogue's name.
A language's direction comes with its catalogue: right to left where most of the letters of its
messages are of a script written so (Arabic, Hebrew, ...), as Unicode classes them."""

import argparse
import json
import pathlib
import re
import sys
import unicodedata

PLACEHOLDER = re.compile(r"\{(\w+)\}")
KEY = re.compile(r"[A-Z][A-Za-z0-9]*$")
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}


class CatalogueError(Exception):
    pass


def unquote(text: str, where: str) -> str:
    text = text.strip()
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise CatalogueError(f"{where}: a string in double quotes expected")
    body, out, i = text[1:-1], [], 0
    while i < len(body):
        if body[i] == "\\":
            if i + 1 >= len(body) or body[i + 1] not in ESCAPES:
                raise CatalogueError(f"{where}: unknown escape in {text}")
            out.append(ESCAPES[body[i + 1]])
            i += 2
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


def read_po(path: pathlib.Path) -> list:
    """The entries of a PO file, in order: dicts of msgctxt, msgid, msgstr, flags and line."""
    entries, entry, field = [], {"flags": set()}, None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        where = f"{path}:{number}"
        keyword, _, rest = line.partition(" ")
        # A comment, a blank line or a new msgctxt or msgid after a msgid begins the next entry.
        starts = not line or line.startswith("#") or keyword in ("msgctxt", "msgid")
        if starts and "msgid" in entry:
            if "msgstr" not in entry:
                raise CatalogueError(f"{path}:{entry['line']}: msgid without msgstr")
            entries.append(entry)
            entry, field = {"flags": set()}, None
        if not line or line.startswith("#~"):
            continue
        if line.startswith("#,"):
            entry["flags"] |= {f.strip() for f in line[2:].split(",")}
        elif line.startswith("#"):
            continue
        elif keyword in ("msgctxt", "msgid", "msgstr"):
            if keyword in entry or (keyword == "msgstr" and "msgid" not in entry):
                raise CatalogueError(f"{where}: {keyword} out of place")
            entry.setdefault("line", number)
            entry[keyword] = unquote(rest, where)
            field = keyword
        elif line.startswith('"') and field:
            entry[field] += unquote(line, where)
        else:
            raise CatalogueError(f"{where}: cannot read {raw!r}")
    if "msgid" in entry:
        if "msgstr" not in entry:
            raise CatalogueError(f"{path}:{entry['line']}: msgid without msgstr")
        entries.append(entry)
    return entries


def describe(entry: dict) -> str:
    return entry.get("msgctxt") or json.dumps(entry["msgid"], ensure_ascii=False)


def header_language(entries: list) -> str:
    for e in entries:
        if e["msgid"] == "":
            m = re.search(r"^Language:\s*(\S*)", e["msgstr"], re.M)
            return m.group(1) if m else ""
    return ""


def check_template(path: pathlib.Path, entries: list) -> list:
    errors, keys, texts = [], set(), set()
    for e in entries:
        if e["msgid"] == "":
            continue
        where = f"{path}:{e['line']}"
        ctxt = e.get("msgctxt")
        if ctxt is not None and not KEY.match(ctxt):
            errors.append(f"{where}: the key {ctxt!r} is not a name in PascalCase")
        if ctxt is not None and ctxt in keys:
            errors.append(f"{where}: the key {ctxt} stands twice")
        keys.add(ctxt)
        # The German text finds a caption's translation: it must name one message only.
        if e["msgid"] in texts:
            errors.append(f"{where}: the German text {json.dumps(e['msgid'], ensure_ascii=False)} stands twice")
        texts.add(e["msgid"])
        if e["msgstr"]:
            errors.append(f"{where}: the template's msgstr must be empty")
        if ctxt is None and PLACEHOLDER.search(e["msgid"]):
            errors.append(f"{where}: a message with placeholders needs a key (msgctxt)")
    return errors


def check_translation(path: pathlib.Path, language: str, template: list, entries: list) -> list:
    errors = []
    if header_language(entries) != language:
        errors.append(f"{path}: its header must say 'Language: {language}'")
    wanted = {(e.get("msgctxt"), e["msgid"]): e for e in template if e["msgid"]}
    found = {}
    for e in entries:
        if e["msgid"] == "":
            continue
        key = (e.get("msgctxt"), e["msgid"])
        where = f"{path}:{e['line']}"
        if key not in wanted:
            errors.append(f"{where}: message {describe(e)} is not in the template")
            continue
        found[key] = e
        if not e["msgstr"]:
            errors.append(f"{where}: message {describe(e)} is not translated")
        if "fuzzy" in e["flags"]:
            errors.append(f"{where}: message {describe(e)} is fuzzy")
        german = sorted(set(PLACEHOLDER.findall(e["msgid"])))
        shown = sorted(set(PLACEHOLDER.findall(e["msgstr"])))
        if e["msgstr"] and german != shown:
            errors.append(f"{where}: message {describe(e)} has the placeholders {shown}, "
                          f"the German text {german}")
    for key, e in wanted.items():
        if key not in found:
            errors.append(f"{path}: message {describe(e)} is missing")
    return errors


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


def for_core(entry: dict) -> bool:
    """Whether the core's table holds the message: the page's own texts (keys beginning with Page)
    it never shows, and the page carries them in its own script."""
    return bool(entry["msgid"]) and not entry.get("msgctxt", "").startswith("Page")


def write_cxx(out: pathlib.Path, languages: list, template: list, tables: list):
    kept = [for_core(e) for e in template if e["msgid"]]
    tables = [[t for t, keep in zip(table, kept) if keep] for table in tables]
    messages = [e for e in template if for_core(e)]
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
    p.add_argument("--json", type=pathlib.Path,
                   help="a file for every keyed message in every language, for the page")
    p.add_argument("catalogues", type=pathlib.Path, nargs="*", help="po/LL.po, one per language")
    a = p.parse_args()
    try:
        template = read_po(a.template)
        errors = check_template(a.template, template)
        languages, tables = [a.source_language], [[e["msgid"] for e in template if e["msgid"]]]
        # German first, then English, which the L key reaches first, then the others by code.
        for path in sorted(a.catalogues, key=lambda path: (path.stem != "en", path.stem)):
            language = path.stem
            entries = read_po(path)
            errors += check_translation(path, language, template, entries)
            shown = {(e.get("msgctxt"), e["msgid"]): e["msgstr"] for e in entries}
            languages.append(language)
            tables.append([shown.get((e.get("msgctxt"), e["msgid"]), "")
                           for e in template if e["msgid"]])
    except (CatalogueError, OSError, UnicodeDecodeError) as error:
        errors = [str(error)]
    if errors:
        for error in errors:
            print(f"catalogue.py: {error}", file=sys.stderr)
        return 1
    if a.cxx:
        write_cxx(a.cxx, languages, template, tables)
    if a.json:
        keys = [e.get("msgctxt") for e in template if e["msgid"]]
        data = {language: {k: t for k, t in zip(keys, table) if k}
                for language, table in zip(languages, tables)}
        write_if_changed(a.json, json.dumps(data, ensure_ascii=False, indent=1) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
