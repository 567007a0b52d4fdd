#!/usr/bin/env python3
"""po/boxes.json and the catalogues' "#. Box:" comments are what the build writes from the scene
table and the faces today: a change to a box, a font or a caption that was not written into them
(cmake --build build/release --target update_catalogue_boxes) fails here.

    boxes_test.py CAPTION_BOXES"""

import json
import pathlib
import subprocess
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "po"))
import check  # noqa: E402

TOOL = None


class BoxesTest(unittest.TestCase):
    def test_the_boxes_are_those_of_the_scene_and_the_faces(self):
        written = subprocess.run([TOOL], capture_output=True, text=True, check=True).stdout
        committed = (ROOT / "po" / "boxes.json").read_text(encoding="utf-8")
        self.assertEqual(json.loads(written), json.loads(committed),
                         "po/boxes.json is out of date: build the target update_catalogue_boxes")

    def test_every_catalogue_says_how_much_each_box_holds(self):
        boxes = check.Boxes.load()
        paths = [ROOT / "po" / "u235.pot", *sorted((ROOT / "po").glob("*.po")),
                 *sorted((ROOT / "po").glob("pending/*.po"))]
        for path in paths:
            with self.subTest(path.name):
                self.assertEqual(path.read_text(encoding="utf-8"),
                                 check.with_comments(path, boxes),
                                 "build the target update_catalogue_boxes")
        template = (ROOT / "po" / "u235.pot").read_text(encoding="utf-8")
        self.assertIn('#. Box: 1 line of about', template)
        self.assertIn('#. Box: 5 lines of about', template)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
