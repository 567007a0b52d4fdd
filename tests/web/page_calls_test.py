#!/usr/bin/env python3
"""The page's calls (web/page_calls.py): the project's table is written, a broken table stops the
build with its file and line, and the header it writes takes the fields by name only, which the
C++ compiler given as the first argument (c++ without one) checks against a stand-in for
emscripten's header."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
GENERATOR = ROOT / "web" / "page_calls.py"
CXX = "c++"

TABLE = """\
# A comment, and a blank line, count as lines.

canvas.fillDisc(number left, number top,
    number size, integer rgb)
canvas.advance(text text, flag bold) -> number
notices.ended()
"""

# Only what the header needs of emscripten: the imported function, declared.
EMSCRIPTEN = '#define EM_JS(result, name, parameters, ...) extern "C" result name parameters;\n'


def generate(table: str, folder: pathlib.Path):
    (folder / "page_calls.txt").write_text(table, encoding="utf-8")
    header = folder / "web" / "page_calls.h"
    done = subprocess.run([sys.executable, str(GENERATOR), str(folder / "page_calls.txt"),
                           "--header", str(header)], capture_output=True, text=True, check=False)
    return done, header.read_text(encoding="utf-8") if done.returncode == 0 else ""


class PageCallsTest(unittest.TestCase):
    def test_the_projects_table_is_written(self):
        with tempfile.TemporaryDirectory() as folder:
            done = subprocess.run([sys.executable, str(GENERATOR), str(ROOT / "web" / "page_calls.txt"),
                                   "--header", str(pathlib.Path(folder) / "page_calls.h")],
                                  capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_each_field_reaches_the_page_under_its_name(self):
        with tempfile.TemporaryDirectory() as folder:
            done, header = generate(TABLE, pathlib.Path(folder))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("Module.page.canvas.fillDisc({left: a, top: b, size: c, rgb: d});", header)
        self.assertIn("return Module.page.canvas.advance({text: UTF8ToString(a), bold: !!b});",
                      header)
        self.assertIn("Module.page.notices.ended();", header)

    def test_a_broken_table_stops_the_build_with_its_line(self):
        cases = [
            ("an unknown kind", "canvas.fillArea(colour rgb)", 1,
             "the field rgb of canvas.fillArea has the unknown kind 'colour'"),
            ("a field twice", "canvas.fillDisc(number left,\n    number top, number left)", 1,
             "canvas.fillDisc has a field left twice"),
            ("a field named as the first member", "canvas.fillArea(flag byNameOnly)", 1,
             "canvas.fillArea has a field byNameOnly twice"),
            ("a call twice", "canvas.endMask()\n\ncanvas.endMask()", 3,
             "the call canvas.endMask is declared twice"),
            ("a field without a kind", "canvas.fillArea(rgb)", 1,
             "a field of canvas.fillArea is 'kind name', not 'rgb'"),
            ("an empty field", "canvas.fillArea(integer rgb,)", 1,
             "a field of canvas.fillArea is 'kind name', not ''"),
            ("a text given back", "canvas.name() -> text", 1,
             "canvas.name gives back 'text', which is not one of number, integer"),
            ("no part", "fillArea(integer rgb)", 1, "'part.call(kind field, ...)'"),
            ("a continued line first", "# the calls\n  integer rgb)", 2,
             "a continued line without a declaration"),
        ]
        for what, table, line, said in cases:
            with self.subTest(what):
                with tempfile.TemporaryDirectory() as folder:
                    done, _ = generate(table, pathlib.Path(folder))
                self.assertEqual(done.returncode, 1)
                self.assertIn(f"page_calls.txt:{line}: {said}", done.stderr)

    def test_a_call_takes_its_fields_by_name_only(self):
        cases = [
            ("by name", True, "page::canvas::fillDisc({.left = 1, .top = 2, .size = 3, .rgb = 4});"
                              "const double w = page::canvas::advance({.text = \"U\", .bold = true});"
                              "page::notices::ended(); (void)w;"),
            ("by position", False, "page::canvas::fillDisc({1, 2, 3, 4});"),
            ("a field left out", False, "page::canvas::fillDisc({.left = 1, .top = 2, .size = 3});"),
            ("a field the call lacks", False,
             "page::canvas::fillDisc({.left = 1, .top = 2, .size = 3, .rgb = 4, .bold = true});"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            folder = pathlib.Path(folder)
            done, _ = generate(TABLE, folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            (folder / "emscripten").mkdir()
            (folder / "emscripten" / "emscripten.h").write_text(EMSCRIPTEN, encoding="utf-8")
            for what, compiles, calls in cases:
                with self.subTest(what):
                    source = folder / "calls.cpp"
                    source.write_text('#include "web/page_calls.h"\nnamespace u235 {\n'
                                      f"void calls() {{ {calls} }}\n}}\n", encoding="utf-8")
                    built = subprocess.run([CXX, "-std=c++20", "-fsyntax-only", f"-I{folder}",
                                            f"-I{ROOT}", str(source)],
                                           capture_output=True, text=True, check=False)
                    self.assertEqual(built.returncode == 0, compiles, built.stderr)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        CXX = sys.argv.pop(1)
    unittest.main()
