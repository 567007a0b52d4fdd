#!/usr/bin/env python3
"""Writes every character of the texts the window and the page show, as core_facts prints them
(every catalogue's messages among them), into one UTF-8 file: the faces are cut to hold them."""

import json
import pathlib
import sys


def strings(value) -> list:
    """Every string in a JSON value."""
    if isinstance(value, str):
        return [value]
    if isinstance(value, dict):
        value = list(value.values())
    return [s for v in value for s in strings(v)] if isinstance(value, list) else []


def main() -> int:
    if len(sys.argv) < 3:
        sys.exit("usage: characters.py OUTPUT TEXTS.json...")
    found = set()
    for path in sys.argv[2:]:
        for text in strings(json.loads(pathlib.Path(path).read_text(encoding="utf-8"))):
            found |= set(text)
    pathlib.Path(sys.argv[1]).write_text("".join(sorted(found)), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
