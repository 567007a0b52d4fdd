#!/usr/bin/env python3
"""The catalogues' compiler: the project's own catalogues compile, and a broken one stops the
build with its name and the message at fault."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
COMPILER = ROOT / "core" / "language" / "catalogue.py"

HEADER = 'msgid ""\nmsgstr ""\n"Language: {language}\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'
TEMPLATE = HEADER.format(language="de") + (
    'msgid "Nochmal"\nmsgstr ""\n\n'
    '#, python-brace-format\nmsgctxt "StatusPace"\nmsgid "Zeitlupe: 1/{slowdown}"\nmsgstr ""\n')
GOOD = HEADER.format(language="en") + (
    'msgid "Nochmal"\nmsgstr "Again"\n\n'
    '#, python-brace-format\nmsgctxt "StatusPace"\nmsgid "Zeitlupe: 1/{slowdown}"\n'
    'msgstr "Slow motion: 1/"\n"{slowdown}"\n')


def compile_catalogues(template: str, catalogue: str, name: str = "en.po"):
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        (folder / "u235.pot").write_text(template, encoding="utf-8")
        (folder / name).write_text(catalogue, encoding="utf-8")
        done = subprocess.run([sys.executable, str(COMPILER), "--template",
                               str(folder / "u235.pot"), "--cxx", str(folder),
                               "--json", str(folder / "texts.json"), str(folder / name)],
                              capture_output=True, text=True, check=False)
        texts = (folder / "texts.cpp").read_text(encoding="utf-8") if done.returncode == 0 else ""
        return done, texts


class CatalogueTest(unittest.TestCase):
    def test_the_projects_catalogues_compile(self):
        with tempfile.TemporaryDirectory() as folder:
            paths = sorted((ROOT / "po").glob("*.po"))
            self.assertTrue(paths)
            done = subprocess.run([sys.executable, str(COMPILER), "--template",
                                   str(ROOT / "po" / "u235.pot"), "--cxx", folder,
                                   *map(str, paths)],
                                  capture_output=True, text=True, check=False)
            self.assertEqual(done.returncode, 0, done.stderr)

    def test_a_sound_catalogue_compiles_with_its_continued_strings(self):
        done, texts = compile_catalogues(TEMPLATE, GOOD)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn('"Slow motion: 1/{slowdown}"', texts)

    def test_a_broken_catalogue_stops_the_build_with_its_name_and_the_message(self):
        cases = [
            ("a missing message", TEMPLATE,
             GOOD.replace('msgid "Nochmal"\nmsgstr "Again"\n\n', ""),
             "en.po", "message \"Nochmal\" is missing"),
            ("a placeholder renamed", TEMPLATE, GOOD.replace('"{slowdown}"', '"{pace}"'), "en.po",
             "message StatusPace has the placeholders ['pace'], the German text ['slowdown']"),
            ("a placeholder dropped", TEMPLATE, GOOD.replace('"{slowdown}"', '"2"'), "en.po",
             "message StatusPace has the placeholders []"),
            ("an untranslated message", TEMPLATE, GOOD.replace('"Again"', '""'), "en.po",
             "message \"Nochmal\" is not translated"),
            ("a fuzzy message", TEMPLATE,
             GOOD.replace('msgid "Nochmal"', '#, fuzzy\nmsgid "Nochmal"'), "en.po",
             "message \"Nochmal\" is fuzzy"),
            ("a message the template lacks", TEMPLATE, GOOD + '\nmsgid "Ende"\nmsgstr "Quit"\n',
             "en.po", "message \"Ende\" is not in the template"),
            ("a key misspelt", TEMPLATE, GOOD.replace('"StatusPace"', '"StatusPase"'), "en.po",
             "message StatusPace is missing"),
            ("another language in the header", TEMPLATE,
             GOOD.replace("Language: en", "Language: fr"), "en.po",
             "its header must say 'Language: en'"),
            ("a string without quotes", TEMPLATE, GOOD.replace('msgstr "Again"', "msgstr Again"),
             "en.po", "a string in double quotes expected"),
            ("a German text twice in the template",
             TEMPLATE + '\nmsgctxt "Again"\nmsgid "Nochmal"\nmsgstr ""\n', GOOD, "u235.pot",
             "the German text \"Nochmal\" stands twice"),
            ("a placeholder without a key in the template",
             TEMPLATE + '\nmsgid "{pace} schneller"\nmsgstr ""\n', GOOD, "u235.pot",
             "a message with placeholders needs a key"),
            ("a key in the template that is no name",
             TEMPLATE.replace('"StatusPace"', '"status pace"'), GOOD, "u235.pot",
             "is not a name in PascalCase"),
        ]
        for what, template, catalogue, name, said in cases:
            with self.subTest(what):
                done, _ = compile_catalogues(template, catalogue)
                self.assertEqual(done.returncode, 1)
                self.assertIn(name, done.stderr)
                self.assertIn(said, done.stderr)


if __name__ == "__main__":
    unittest.main()
