#!/usr/bin/env python3
"""Checks u235's catalogues, without building the program:

    python3 po/check.py po/tr.po [po/fr.po ...]

Every fault is printed as FILE:LINE: what is wrong, and the exit status is 1 if there is one: a
message missing, untranslated or marked fuzzy, one the template does not hold, a {name} or a
line break that differs from the German text, a caption longer than its box holds, a header
field missing. The build compiles the catalogues with the same rules (core/language/catalogue.py
uses this file), so what passes here passes there.

How much each box holds comes from po/boxes.json, which the build writes from the scene table and
the faces (tools/caption_boxes); the template's "#. Box:" comments say it in words. After the
scene or the faces change, `cmake --build build/release --target update_catalogue_boxes` writes
both anew, and the comments in every catalogue with them.
"""

import argparse
import json
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
TEMPLATE = HERE / "u235.pot"
BOXES = HERE / "boxes.json"

PLACEHOLDER = re.compile(r"\{(\w+)\}")
TAG = re.compile(r"</?[A-Za-z][^<>]*>")
KEY = re.compile(r"[A-Z][A-Za-z0-9]*$")
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
# What every catalogue's header says: the language, and how its text is written down.
HEADER_FIELDS = ("Project-Id-Version", "Language", "MIME-Version", "Content-Type",
                 "Content-Transfer-Encoding")
# The comment this file writes on each caption: how much its box holds.
BOX_COMMENT = "#. Box: "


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
    lines = path.read_text(encoding="utf-8").splitlines()
    for number, raw in enumerate(lines, 1):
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
    if entries:
        entries[-1]["end"] = len(lines)
    return entries


def describe(entry: dict) -> str:
    return entry.get("msgctxt") or json.dumps(entry["msgid"], ensure_ascii=False)


def header_fields(entries: list) -> tuple:
    """The header's fields by name, and its line (1 where there is none)."""
    for e in entries:
        if e["msgid"] == "":
            fields = dict(re.findall(r"^([\w-]+):\s*(.*)$", e["msgstr"], re.M))
            return fields, e["line"]
    return {}, 1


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


def check_markup(where: str, entry: dict) -> list:
    """The {name}s, tags and line breaks of a translation are those of the German text."""
    german, shown = entry["msgid"], entry["msgstr"]
    errors = []
    names = sorted(set(PLACEHOLDER.findall(german))), sorted(set(PLACEHOLDER.findall(shown)))
    if names[0] != names[1]:
        errors.append(f"{where}: message {describe(entry)} has the placeholders {names[1]}, "
                      f"the German text {names[0]}")
    tags = sorted(TAG.findall(german)), sorted(TAG.findall(shown))
    if tags[0] != tags[1]:
        errors.append(f"{where}: message {describe(entry)} has the markup {tags[1]}, "
                      f"the German text {tags[0]}")
    if german.count("\n") != shown.count("\n"):
        errors.append(f"{where}: message {describe(entry)} has {shown.count(chr(10))} line "
                      f"breaks, the German text {german.count(chr(10))}")
    return errors


class Boxes:
    """The boxes the scene shows its captions in, and the faces' advances (po/boxes.json)."""

    def __init__(self, data: dict):
        self.boxes = {}
        for box in data["boxes"]:
            self.boxes.setdefault(box["caption"], []).append(box)
        self.faces = {}
        for style in ("regular", "bold"):
            face = data[style]
            advances = {}
            for first, run in face["advances"]:
                advances.update({chr(first + i): a for i, a in enumerate(run)})
            self.faces[style] = (face["unitsPerEm"], advances)

    @staticmethod
    def load(path: pathlib.Path = BOXES):
        return Boxes(json.loads(path.read_text(encoding="utf-8")))

    def advance(self, text: str, box: dict) -> float:
        per_em, advances = self.faces["bold" if box["bold"] else "regular"]
        # A character the table lacks (a script it does not list) counts as an n.
        units = sum(advances.get(c, advances["n"]) for c in text)
        # Points to twips: the box's width is in twips.
        return units * box["size"] * 20 / per_em

    def wrap(self, text: str, box: dict) -> list:
        """The lines the program breaks the text into in that box: at spaces, and a word wider
        than the box at the last character that fits."""
        fits = lambda t: self.advance(t, box) <= box["width"]
        lines, line = [], None
        for word in text.split(" "):
            if line is not None:
                if fits(line + " " + word):
                    line += " " + word
                    continue
                lines.append(line)
            while word and not fits(word):
                cut = 1
                while cut < len(word) and fits(word[:cut + 1]):
                    cut += 1
                if cut >= len(word):
                    break
                lines.append(word[:cut])
                word = word[cut:]
            line = word
        return lines + [line]

    def held(self, box: dict, german: str) -> str:
        """How much the box holds, in words: lines of about so many characters of the German."""
        width = self.advance(german, box) / max(1, len(german))
        characters = int(box["width"] / width) if width else 0
        lines = box["lines"]
        return f"{lines} line{'s' if lines != 1 else ''} of about {characters} characters"

    def comment(self, german: str) -> str:
        """The comment on a caption: what its smallest box holds; empty for no caption."""
        boxes = self.boxes.get(german)
        if not boxes:
            return ""
        box = min(boxes, key=lambda b: (b["lines"], b["width"]))
        return BOX_COMMENT + self.held(box, german)

    def check(self, where: str, entry: dict) -> list:
        errors = []
        for box in self.boxes.get(entry["msgid"], []):
            lines = self.wrap(entry["msgstr"], box)
            if len(lines) > box["lines"]:
                errors.append(f"{where}: caption {describe(entry)} needs {len(lines)} lines in "
                              f"{box['element']}, which holds "
                              f"{self.held(box, entry['msgid'])}")
        return errors


def check_translation(path: pathlib.Path, language: str, template: list, entries: list,
                      boxes: Boxes = None, whole: bool = True) -> list:
    """The faults of a catalogue against the template. Unless whole, a message missing,
    untranslated or fuzzy is not one: the German text stands for it."""
    errors = []
    fields, header_line = header_fields(entries)
    for field in HEADER_FIELDS:
        if field not in fields:
            errors.append(f"{path}:{header_line}: its header lacks the field '{field}'")
    if fields.get("Language", language) != language:
        errors.append(f"{path}:{header_line}: its header must say 'Language: {language}'")
    if "charset=UTF-8" not in fields.get("Content-Type", "charset=UTF-8"):
        errors.append(f"{path}:{header_line}: its header must say 'charset=UTF-8'")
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
            if whole:
                errors.append(f"{where}: message {describe(e)} is not translated")
            continue
        if "fuzzy" in e["flags"] and whole:
            errors.append(f"{where}: message {describe(e)} is fuzzy")
        errors += check_markup(where, e)
        if boxes and e.get("msgctxt") is None:
            errors += boxes.check(where, e)
    if whole:
        # A missing message is reported where it belongs: before the next one the catalogue has.
        missing, following = [], entries[-1].get("end", 1) if entries else 1
        for key in reversed(list(wanted)):
            if key in found:
                following = found[key]["line"]
            else:
                missing.insert(0, f"{path}:{following}: message {describe(wanted[key])} is "
                                  "missing; it belongs before this line")
        errors += missing
    return errors


def shown_texts(template: list, entries: list, whole: bool = True) -> tuple:
    """Each template message as the catalogue shows it, and how many stand in German: those
    missing, untranslated or fuzzy, which only a catalogue tried out (not whole) may have."""
    shown = {(e.get("msgctxt"), e["msgid"]): e for e in entries if e["msgid"]}
    texts, german = [], 0
    for t in template:
        if not t["msgid"]:
            continue
        e = shown.get((t.get("msgctxt"), t["msgid"]))
        if e and e["msgstr"] and (whole or "fuzzy" not in e["flags"]):
            texts.append(e["msgstr"])
        else:
            texts.append(t["msgid"])
            german += 1
    return texts, german


def with_comments(path: pathlib.Path, boxes: Boxes) -> str:
    """The catalogue's text with each caption's box comment as the boxes say it."""
    out, block = [], []

    def flush(msgid: str):
        comments = [b for b in block if not b.startswith(BOX_COMMENT)]
        comment = boxes.comment(msgid) if msgid is not None else ""
        # After the other extracted comments, before the flags.
        place = max((i + 1 for i, b in enumerate(comments) if b.startswith("#.")), default=0)
        if comment:
            comments.insert(place, comment)
        out.extend(comments)
        block.clear()

    lines = path.read_text(encoding="utf-8").splitlines()
    for i, line in enumerate(lines):
        if line.startswith("#"):
            block.append(line)
            continue
        if block:
            msgid = None
            if line.startswith("msgid "):
                text = [unquote(line[6:], str(path))]
                for more in lines[i + 1:]:
                    if not more.startswith('"'):
                        break
                    text.append(unquote(more, str(path)))
                msgid = "".join(text)
            # A keyed message is composed by the program, not shown in a box.
            flush(msgid if not line.startswith("msgctxt") else None)
        out.append(line)
    flush(None)
    return "\n".join(out) + "\n"


def faults(paths: list, template_path: pathlib.Path = TEMPLATE, boxes: Boxes = None,
           whole: bool = True) -> list:
    """Every fault of the template and the catalogues, as FILE:LINE: message."""
    try:
        template = read_po(template_path)
        errors = check_template(template_path, template)
        for path in paths:
            errors += check_translation(path, path.stem, template, read_po(path), boxes, whole)
        return errors
    except (CatalogueError, OSError, UnicodeDecodeError) as error:
        return [str(error)]


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--template", type=pathlib.Path, default=TEMPLATE)
    p.add_argument("--boxes", type=pathlib.Path, default=BOXES)
    p.add_argument("--write-comments", action="store_true",
                   help="write each caption's box comment into the template and the catalogues")
    p.add_argument("catalogues", type=pathlib.Path, nargs="*")
    a = p.parse_args()
    boxes = Boxes.load(a.boxes)
    if a.write_comments:
        for path in [a.template, *a.catalogues]:
            text = with_comments(path, boxes)
            if path.read_text(encoding="utf-8") != text:
                path.write_text(text, encoding="utf-8")
        return 0
    if not a.catalogues:
        p.error("name the catalogues to check, such as po/tr.po")
    errors = faults(a.catalogues, a.template, boxes)
    for error in errors:
        print(error, file=sys.stderr)
    if not errors:
        print(f"{', '.join(map(str, a.catalogues))}: no faults")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
