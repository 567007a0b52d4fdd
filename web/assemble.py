#!/usr/bin/env python3
"""Writes the browser edition as one self-contained HTML file: the page template with its style,
the two faces and the two Arabic ones beside them, the burst picture, the program's icon, the
module's WebAssembly and the page's texts as data URLs (the picture, the WebAssembly and the
texts in data blocks the page's script reads), and the module's loader and the page's script (its
parts in one closure) inline.
Nothing in the result refers to another file, so a browser asks no server for anything more (not
even for favicon.ico). The result is ASCII, every other character written as an escape of the
language it stands in or, in the texts, as base64 of UTF-8: a browser reads an ASCII file on its fast path, while a single character
beyond it makes Chromium decode the whole file character by character (about 15 ms of its main
thread for this page on the machine the README's figures come from).
With --site, it also writes the served edition into a folder (web/served.py): the same page as
index.html, whose head names the folder's manifest and icon and whose script also registers the
folder's service worker, beside them."""

import argparse
import base64
import html as markup
import json
import pathlib
import re
import sys

from fontTools.ttLib import TTFont

import served
from characters import strings


def family(path: pathlib.Path) -> str:
    """The face's own family name, under which the page embeds it."""
    return TTFont(str(path))["name"].getDebugName(1)


def underline(path: pathlib.Path) -> dict:
    """Where the face underlines, in ems below the baseline: the top of the line and its
    thickness, as its own post table has them."""
    font = TTFont(str(path))
    post, units = font["post"], font["head"].unitsPerEm
    return {"top": -post.underlinePosition / units, "thickness": post.underlineThickness / units}


def data_url(path: pathlib.Path, mime: str) -> str:
    return bytes_url(path.read_bytes(), mime)


def bytes_url(data: bytes, mime: str) -> str:
    return f"data:{mime};base64," + base64.b64encode(data).decode("ascii")


def json_url(value: dict) -> str:
    """JSON as a data URL of its UTF-8, compact: a Cyrillic or Arabic letter takes about three
    characters of base64 where a \\u escape in ASCII JSON takes six, an ASCII one 1 1/3 instead
    of one. The page's texts in eight languages take two thirds of the room."""
    text = json.dumps(value, ensure_ascii=False, separators=(",", ":"))
    return bytes_url(text.encode("utf-8"), "application/json")


def inline_script(text: str) -> str:
    # An inline script ends at the first "</script"; no other sequence can end it early.
    return text.replace("</script", "<\\/script")


def ascii_script(text: str) -> str:
    """JavaScript in ASCII: every other character as a \\u escape (a pair of them beyond the basic
    plane), which means the same character in a string, a comment or a name."""
    def escape(match):
        encoded = match.group().encode("utf-16-be")
        return "".join("\\u%04x" % int.from_bytes(encoded[i:i + 2], "big")
                       for i in range(0, len(encoded), 2))
    return re.sub(r"[^\x00-\x7f]", escape, text)


def ascii_style(text: str) -> str:
    """CSS in ASCII: every other character as a CSS escape, which ends at its space."""
    return re.sub(r"[^\x00-\x7f]", lambda m: "\\%x " % ord(m.group()), text)


def ascii_markup(text: str) -> str:
    """HTML in ASCII: every other character as a character reference."""
    return text.encode("ascii", "xmlcharrefreplace").decode("ascii")


def without_line_comments(text: str, name: str) -> str:
    """The script without its lines that hold only a comment and without the indentation of the
    others: a third of its weight, which the browser never runs. Every line stays a line of its
    own, so no two statements meet. A template literal over several lines would lose what it
    holds at a line's start, so the build refuses one."""
    kept = []
    for number, line in enumerate(text.split("\n"), 1):
        if line.count("`") % 2:
            sys.exit(f"assemble.py: {name}:{number}: a template literal over several lines")
        code = line.lstrip()
        if not code.startswith("//"):
            kept.append(code)
    return "\n".join(kept)


def without_style_comments(text: str) -> str:
    """The style sheet without its comments and the indentation of its lines: nearly half its
    weight, which the browser never reads. The sheet holds no string with a comment's marks."""
    # Each comment leaves its line breaks, so that a fault below is named by its line.
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group().count("\n"), text, flags=re.S)
    # A rule left open swallows the rules after it, without a word from the browser.
    depth = 0
    for number, line in enumerate(text.split("\n"), 1):
        depth += line.count("{") - line.count("}")
        if depth < 0:
            sys.exit(f"assemble.py: the style sheet closes a rule it never opened (line {number})")
    if depth:
        sys.exit("assemble.py: the style sheet leaves a rule open")
    return "\n".join(line.strip() for line in text.split("\n") if line.strip())


def page_parts(paths: list) -> str:
    """The page's script: its parts in one function, so that what one declares is seen by the
    others but becomes no global of the page (nor of a host that frames it)."""
    parts = "\n".join(without_line_comments(path.read_text(encoding="utf-8"), path.name)
                       for path in paths)
    return "(() => {\n'use strict';\n" + parts + "})();\n"


def page_texts(catalogues: pathlib.Path, core: dict) -> dict:
    """The page's own texts (the catalogues' messages whose keys begin with Page), the window's
    caption and the fatal error's title, by language."""
    messages = json.loads(catalogues.read_text(encoding="utf-8"))
    return {code: dict({k: v for k, v in messages[code].items() if k.startswith("Page")},
                       **core["languages"][code])
            for code in core["languages"]}


def missing_characters(faces: list, texts: list) -> str:
    """The characters of the texts (white space aside) that a weight lacks: `faces` holds, for
    each weight, the faces that draw it, the first before the others."""
    lacking = set()
    for weight in faces:
        cmaps = [TTFont(str(path)).getBestCmap() for path in weight]
        lacking |= {c for text in texts for c in text
                    if not c.isspace() and not any(ord(c) in cmap for cmap in cmaps)}
    return "".join(sorted(lacking))


def unicode_range(face: pathlib.Path, before: pathlib.Path) -> str:
    """The characters of the face that the face before it lacks, as a CSS unicode-range: a
    browser draws only those from it, and decodes it only for a text that holds one."""
    taken = TTFont(str(before)).getBestCmap()
    codes = sorted(c for c in TTFont(str(face)).getBestCmap() if c not in taken)
    runs = []
    for code in codes:
        if runs and runs[-1][1] == code - 1:
            runs[-1][1] = code
        else:
            runs.append([code, code])
    return ", ".join("U+%X" % a if a == b else "U+%X-%X" % (a, b) for a, b in runs)


def font_faces(face: str, weights: list) -> str:
    """The @font-face rules of the family `face`: for each weight (its number, its face and the
    Arabic face beside it) the face, and the Arabic face for the characters the face lacks. The
    later rule is the first a browser asks for a character in its range."""
    rules = []
    for weight, path, arabic in weights:
        rules.append("@font-face { font-family: '%s'; font-weight: %d; font-style: normal; "
                     "font-display: block; src: url(%s) format('woff2'); }"
                     % (face, weight, data_url(path, "font/woff2")))
    for weight, path, arabic in weights:
        # Where the face lacks nothing, the Arabic one has no part to play (an empty range would
        # be dropped, and the face offered for every character).
        taken = unicode_range(arabic, path)
        if taken:
            rules.append("@font-face { font-family: '%s'; font-weight: %d; font-style: normal; "
                         "font-display: block; unicode-range: %s; src: url(%s) format('woff2'); }"
                         % (face, weight, taken, data_url(arabic, "font/woff2")))
    return "\n".join(rules)


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__)
    for name in ("template", "style", "module", "webassembly", "regular", "bold", "arabic-regular",
                 "arabic-bold", "picture", "icon", "output"):
        p.add_argument("--" + name, type=pathlib.Path, required=True)
    p.add_argument("--script", type=pathlib.Path, nargs="+", required=True,
                   help="the parts of the page's script, in the order they run")
    p.add_argument("--catalogues", type=pathlib.Path, required=True,
                   help="every message of every catalogue, as core/language/catalogue.py writes them")
    p.add_argument("--core-facts", type=pathlib.Path, required=True,
                   help="the window's caption, the fatal error's title, every text the core "
                        "shows and the focus frame, as core_facts prints them")
    p.add_argument("--site", type=pathlib.Path,
                   help="also write the served edition into this folder")
    p.add_argument("--site-script", type=pathlib.Path,
                   help="the served page's own part of the script, which runs last")
    p.add_argument("--worker", type=pathlib.Path, help="the service worker's source")
    p.add_argument("--site-icon", type=pathlib.Path, help="the program's icon, as SVG")
    p.add_argument("--rsvg-convert", help="librsvg's rsvg-convert, which renders the icons")
    a = p.parse_args()
    site = (a.site_script, a.worker, a.site_icon, a.rsvg_convert)
    if a.site and not all(site):
        p.error("--site needs --site-script, --worker, --site-icon and --rsvg-convert")

    core = json.loads(a.core_facts.read_text(encoding="utf-8"))
    languages = page_texts(a.catalogues, core)
    texts = languages["de"]
    # Every text the page can show is drawn with the faces: a character they lack would come from
    # another font, or nowhere.
    shown = strings(languages) + core["shown"] + core["catalogues"]
    lacking = missing_characters([[a.regular, a.arabic_regular], [a.bold, a.arabic_bold]], shown)
    if lacking:
        sys.exit(f"assemble.py: the faces lack characters the page shows: {lacking!r}")

    face = family(a.regular)
    fonts = font_faces(face, [(400, a.regular, a.arabic_regular), (700, a.bold, a.arabic_bold)])
    frame = core["focusFrame"]
    fonts += ("\n:root { --u235-face: '%s'; --u235-focus-width: %dpx; --u235-focus-inset: %dpx;"
              " --u235-focus-colour: rgb(%d, %d, %d); }"
              % (face, frame["width"], frame["inset"], *frame["colour"]))
    build = {"face": face,
             "underline": {"regular": underline(a.regular), "bold": underline(a.bold)},
             "languages": languages}
    # A catalogue tried out (U235_PARTIAL_CATALOGUES): how many of its messages stand in German.
    partial = json.loads(a.catalogues.read_text(encoding="utf-8")).get("partial")
    if partial:
        build["partial"] = partial
    template = a.template.read_text(encoding="utf-8")

    def page(html: str, build: dict, scripts: list) -> str:
        return fill(html, a, core, texts, fonts, json_url(build), page_parts(scripts))

    a.output.write_text(page(template, build, a.script), encoding="ascii")
    if a.site:
        if template.count("</head>") != 1:
            sys.exit("assemble.py: the template needs one </head>")
        a.site.mkdir(parents=True, exist_ok=True)
        html = template.replace("</head>", served.head_links() + "</head>")
        (a.site / served.PAGE).write_text(
            page(html, dict(build, worker=served.WORKER), a.script + [a.site_script]),
            encoding="ascii")
        served.write_folder(a.site, core["caption"], a.site_icon, a.rsvg_convert, a.worker)
    return 0


def fill(html: str, a: argparse.Namespace, core: dict, texts: dict, fonts: str, build: str,
         page_script: str) -> str:
    """The page: the template with its texts, style, data and scripts in their places."""
    # The static texts, which stand even where no script may run.
    for fact in ("caption", "fatalTitle"):
        html = html.replace(f"/*u235:{fact}*/", markup.escape(core[fact]))
    html = re.sub(r"/\*u235:text:(\w+)\*/", lambda m: markup.escape(texts[m.group(1)]), html)
    html = ascii_markup(html)
    for mark, text in (("/*u235:icon*/", data_url(a.icon, "image/png")),
                       ("/*u235:picture*/", data_url(a.picture, "image/jpeg")),
                       ("/*u235:webassembly*/", data_url(a.webassembly, "application/octet-stream")),
                       ("/*u235:fonts*/", ascii_style(fonts)),
                       ("/*u235:build*/", build),
                       ("/*u235:style*/",
                        ascii_style(without_style_comments(a.style.read_text(encoding="utf-8")))),
                       ("/*u235:module*/",
                        inline_script(ascii_script(a.module.read_text(encoding="utf-8")))),
                       ("/*u235:page*/", inline_script(ascii_script(page_script)))):
        if html.count(mark) != 1:
            sys.exit(f"assemble.py: the template needs {mark} once")
        html = html.replace(mark, text)
    if not html.isascii():
        sys.exit("assemble.py: the page is not ASCII")
    return html


if __name__ == "__main__":
    sys.exit(main())
