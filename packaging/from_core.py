#!/usr/bin/env python3
"""Writes what the core decides into the files beside the program, and checks the README by it.

The window's caption, the error report's title and the teacher's keys live in the core once;
the build's core_facts.json holds them as the core prints them (tools/core_facts/core_facts.cpp).

  from_core.py fill FACTS TEMPLATE OUTPUT --format desktop|xml|man-en|man-de
      writes TEMPLATE with %caption% as the window's caption, %fatalTitle% as the title of the
      run-time error's report (%caption:LL% and %fatalTitle:LL% as language LL shows them),
      and a line %keys:PLAYBACK% as the manual
      page's key heading of every key that does PLAYBACK; a key the template does not describe,
      or a line for a command no key does, stops the build.
  from_core.py check-readme FACTS README
      the README's table of the teacher's keys (the one headed "| Taste |") names, row by row,
      the keys of each command in the core's order.
"""

import argparse
import html
import json
import pathlib
import re
import sys


def groff(text: str) -> str:
    """Text as groff prints it: a minus as a minus, and every other character by its code."""
    out = []
    for c in text:
        if c == "\\":
            out.append("\\e")
        elif c == "-":
            out.append("\\-")
        elif ord(c) > 0x7E:
            out.append(f"\\[u{ord(c):04X}]")
        else:
            out.append(c)
    return "".join(out)


def english_name(key: str) -> str:
    """A key as an English manual names it: a character by itself (a letter upright), a named
    key by its web name in words ("ArrowRight" is "Arrow Right")."""
    if len(key) == 1:
        return key.upper()
    return re.sub(r"(?<=[a-z])(?=[A-Z0-9])", " ", key)


def keys_by_command(facts: dict) -> dict:
    """The labels of the teacher's keys by the command they give, in the core's order."""
    commands = {}
    for key in facts["keys"]:
        commands.setdefault(key["playback"], []).append(key)
    return commands


def man_heading(keys: list, english: bool) -> str:
    """A .TP heading that names the keys in bold, separated by commas."""
    names = [groff(("Shift+" if k["shift"] else "") + english_name(k["key"]) if english
                   else k["label"]) for k in keys]
    quoted = [f'"{n}"' if " " in n else n for n in names]
    if len(quoted) == 1:
        return f".B {quoted[0]}"
    return ".BR " + ' ", " '.join(quoted)


def fill(facts: dict, template: str, form: str) -> str:
    escape = {"desktop": str, "xml": html.escape}.get(form, groff)
    texts = {name: escape(facts[name]) for name in ("caption", "fatalTitle")}
    for code, language in facts["languages"].items():
        texts.update({f"{name}:{code}": escape(language[name]) for name in ("caption", "fatalTitle")})
    commands = keys_by_command(facts)
    described = set()
    lines = []
    for line in template.splitlines(keepends=True):
        match = re.fullmatch(r"%keys:(\w+)%\n?", line)
        if match:
            if not form.startswith("man-"):
                sys.exit(f"{line.strip()} stands in a file that is no manual page")
            command = match.group(1)
            if command not in commands:
                sys.exit(f"the manual page describes {command}, which no teacher's key does")
            described.add(command)
            line = man_heading(commands[command], form == "man-en") + "\n"
        for name, text in texts.items():
            line = line.replace(f"%{name}%", text)
        if re.search(r"%[\w:]+%", line):
            sys.exit(f"{line.strip()}: the core has no such text")
        lines.append(line)
    if form.startswith("man-") and described != set(commands):
        missing = ", ".join(sorted(set(commands) - described))
        sys.exit(f"the manual page does not describe what these teacher's keys do: {missing}")
    return "".join(lines)


def check_readme(facts: dict, readme: str) -> int:
    rows = []
    in_table = False
    for line in readme.splitlines():
        if re.match(r"\|\s*Taste\s*\|", line):
            in_table = True
        elif in_table and not line.startswith("|"):
            break
        elif in_table and not re.match(r"\|\s*-", line):
            rows.append(re.findall(r"\*\*(.+?)\*\*", line.split("|")[1]))
    expected = [[k["label"] for k in keys] for keys in keys_by_command(facts).values()]
    if rows != expected:
        print("The README's table of the teacher's keys, headed \"| Taste |\", names", rows,
              "\nbut the keys are (teacherKeys() in core/animation/teacher_keys.cpp)", expected)
        return 1
    print("The README names the teacher's keys as the core has them:", expected)
    return 0


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    filling = sub.add_parser("fill")
    filling.add_argument("facts")
    filling.add_argument("template")
    filling.add_argument("output")
    filling.add_argument("--format", required=True,
                         choices=["desktop", "xml", "man-en", "man-de"])
    checking = sub.add_parser("check-readme")
    checking.add_argument("facts")
    checking.add_argument("readme")
    args = parser.parse_args()
    facts = json.loads(pathlib.Path(args.facts).read_text(encoding="utf-8"))
    if args.command == "check-readme":
        return check_readme(facts, pathlib.Path(args.readme).read_text(encoding="utf-8"))
    text = fill(facts, pathlib.Path(args.template).read_text(encoding="utf-8"), args.format)
    pathlib.Path(args.output).write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
