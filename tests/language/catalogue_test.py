#!/usr/bin/env python3
"""The catalogues' compiler and the translators' check: the project's own catalogues compile and
pass, a broken one stops the build's step and the check alike with its file, line and the message
at fault, and a catalogue tried out shows what it lacks in German."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
COMPILER = ROOT / "core" / "language" / "catalogue.py"
CHECK = ROOT / "po" / "check.py"

HEADER = ('msgid ""\nmsgstr ""\n"Project-Id-Version: u235 1.0.0\\n"\n"Language: {language}\\n"\n'
          '"MIME-Version: 1.0\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
          '"Content-Transfer-Encoding: 8bit\\n"\n\n')
TEMPLATE = HEADER.format(language="de") + (
    'msgid "Nochmal"\nmsgstr ""\n\n'
    '#, python-brace-format\nmsgctxt "StatusPace"\nmsgid "Zeitlupe: 1/{slowdown}"\nmsgstr ""\n')
GOOD = HEADER.format(language="en") + (
    'msgid "Nochmal"\nmsgstr "Again"\n\n'
    '#, python-brace-format\nmsgctxt "StatusPace"\nmsgid "Zeitlupe: 1/{slowdown}"\n'
    'msgstr "Slow motion: 1/"\n"{slowdown}"\n')


def compile_catalogues(template: str, catalogue: str, name: str = "en.po", *options: str):
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        (folder / "u235.pot").write_text(template, encoding="utf-8")
        (folder / name).write_text(catalogue, encoding="utf-8")
        done = subprocess.run([sys.executable, str(COMPILER), "--template",
                               str(folder / "u235.pot"), "--cxx", str(folder),
                               "--json", str(folder / "texts.json"), *options,
                               str(folder / name)],
                              capture_output=True, text=True, check=False)
        texts = (folder / "texts.cpp").read_text(encoding="utf-8") if done.returncode == 0 else ""
        if done.returncode == 0:
            texts += (folder / "texts.json").read_text(encoding="utf-8")
        return done, texts


def check_catalogue(template: str, catalogue: str, name: str = "en.po"):
    """The translators' check on one catalogue, from the folder it stands in."""
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        (folder / "u235.pot").write_text(template, encoding="utf-8")
        (folder / name).write_text(catalogue, encoding="utf-8")
        return subprocess.run([sys.executable, str(CHECK), "--template", "u235.pot", name],
                              capture_output=True, text=True, check=False, cwd=folder)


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


    def test_the_check_and_the_build_stop_at_the_file_and_line_of_a_fault(self):
        # GOOD's lines: 1 the header, 9 Nochmal, 13 StatusPace.
        long_start = "A very long caption for a small button"
        cases = [
            ("a missing message, where it belongs",
             GOOD.replace('msgid "Nochmal"\nmsgstr "Again"\n\n', ""),
             'en.po:10: message "Nochmal" is missing; it belongs before this line'),
            ("a fuzzy message", GOOD.replace('msgid "Nochmal"', '#, fuzzy\nmsgid "Nochmal"'),
             'en.po:10: message "Nochmal" is fuzzy'),
            ("a placeholder renamed", GOOD.replace('"{slowdown}"', '"{pace}"'),
             "en.po:13: message StatusPace has the placeholders ['pace']"),
            ("a line break the German lacks", GOOD.replace('"Again"', '"Once\\nmore"'),
             'en.po:9: message "Nochmal" has 1 line breaks, the German text 0'),
            ("markup the German lacks", GOOD.replace('"Again"', '"<b>Again</b>"'),
             "en.po:9: message \"Nochmal\" has the markup ['</b>', '<b>'], the German text []"),
            ("a header field missing", GOOD.replace('"Content-Type: text/plain; charset=UTF-8\\n"\n', ""),
             "en.po:1: its header lacks the field 'Content-Type'"),
            ("another language in the header", GOOD.replace("Language: en", "Language: fr"),
             "en.po:1: its header must say 'Language: en'"),
            ("a caption longer than its box", GOOD.replace('"Again"', f'"{long_start}"'),
             'en.po:9: caption "Nochmal" needs 5 lines in Command1, which holds 1 line of about'),
        ]
        for what, catalogue, said in cases:
            for command, run in (("check", check_catalogue), ("build", compile_catalogues)):
                with self.subTest(what, command=command):
                    done = run(TEMPLATE, catalogue)
                    done = done[0] if isinstance(done, tuple) else done
                    self.assertEqual(done.returncode, 1, done.stderr)
                    self.assertIn(said, done.stderr)

    def test_the_check_passes_the_projects_catalogues_and_says_so(self):
        paths = sorted((ROOT / "po").glob("*.po")) + sorted((ROOT / "po").glob("pending/*.po"))
        done = subprocess.run([sys.executable, str(CHECK), *map(str, paths)],
                              capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("no faults", done.stdout)

    def test_a_catalogue_tried_out_shows_what_it_lacks_in_german_and_says_so(self):
        half = GOOD.replace('msgid "Nochmal"\nmsgstr "Again"\n\n', "").replace(
            'msgstr "Slow motion: 1/"\n"{slowdown}"', 'msgstr ""')
        done, texts = compile_catalogues(TEMPLATE, half, "en.po", "--partial")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("en: 2 of 2 messages shown in German", done.stderr)
        self.assertIn('"partial": {\n  "en": 2\n }', texts)
        self.assertIn('"Zeitlupe: 1/{slowdown}"', texts.split("kTexts")[1].split("}},")[1])
        # Tried out or not, a catalogue that breaks a message's placeholders stops.
        done, _ = compile_catalogues(TEMPLATE, GOOD.replace('"{slowdown}"', '"{pace}"'), "en.po",
                                     "--partial")
        self.assertEqual(done.returncode, 1)
        self.assertIn("en.po:13: message StatusPace has the placeholders", done.stderr)


if __name__ == "__main__":
    unittest.main()
