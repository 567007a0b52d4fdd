#!/usr/bin/env python3
"""Writes the browser edition as one self-contained HTML file: the page template with its style,
the two faces, the burst picture and the program's icon as data URLs, and the module (the
WebAssembly inlined in its loader) and the page's script (its parts in one closure) inline.
Nothing in the result refers to another file, so a browser asks no server for anything more (not
even for favicon.ico)."""

import argparse
import base64
import json
import pathlib
import sys

from fontTools.ttLib import TTFont

# The family under which the page embeds the faces.
FACE = "U235 Sans"


def underline(path: pathlib.Path) -> dict:
    """Where the face underlines, in ems below the baseline: the top of the line and its
    thickness, as its own post table has them."""
    font = TTFont(str(path))
    post, units = font["post"], font["head"].unitsPerEm
    return {"top": -post.underlinePosition / units, "thickness": post.underlineThickness / units}


def data_url(path: pathlib.Path, mime: str) -> str:
    return f"data:{mime};base64," + base64.b64encode(path.read_bytes()).decode("ascii")


def inline_script(text: str) -> str:
    # An inline script ends at the first "</script"; no other sequence can end it early.
    return text.replace("</script", "<\\/script")


def page_parts(paths: list) -> str:
    """The page's script: its parts in one function, so that what one declares is seen by the
    others but becomes no global of the page (nor of a host that frames it)."""
    parts = "\n".join(path.read_text(encoding="utf-8") for path in paths)
    return "(() => {\n'use strict';\n" + parts + "})();\n"


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__)
    for name in ("template", "style", "module", "regular", "bold", "picture", "icon", "output"):
        p.add_argument("--" + name, type=pathlib.Path, required=True)
    p.add_argument("--script", type=pathlib.Path, nargs="+", required=True,
                   help="the parts of the page's script, in the order they run")
    a = p.parse_args()

    fonts = "\n".join(
        "@font-face { font-family: '%s'; font-weight: %d; font-style: normal; "
        "font-display: block; src: url(%s) format('woff2'); }"
        % (FACE, weight, data_url(path, "font/woff2"))
        for weight, path in ((400, a.regular), (700, a.bold)))
    fonts += "\n:root { --u235-face: '%s'; }" % FACE
    build = json.dumps({"face": FACE,
                        "underline": {"regular": underline(a.regular), "bold": underline(a.bold)}})
    page_script = page_parts(a.script).replace(
        "'u235:picture'", "'" + data_url(a.picture, "image/jpeg") + "'", 1)
    if "u235:picture" in page_script:
        sys.exit("assemble.py: the page script does not take the picture")

    html = a.template.read_text(encoding="utf-8")
    for mark, text in (("/*u235:icon*/", data_url(a.icon, "image/png")),
                       ("/*u235:fonts*/", fonts),
                       ("/*u235:build*/", inline_script(build)),
                       ("/*u235:style*/", a.style.read_text(encoding="utf-8")),
                       ("/*u235:module*/", inline_script(a.module.read_text(encoding="utf-8"))),
                       ("/*u235:page*/", inline_script(page_script))):
        if html.count(mark) != 1:
            sys.exit(f"assemble.py: the template needs {mark} once")
        html = html.replace(mark, text)
    a.output.write_text(html, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
