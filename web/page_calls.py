#!/usr/bin/env python3
"""Writes web/page_calls.h from the table of the calls from the browser's adapter into the page's
script (web/page_calls.txt, which says how a call is declared): for each call a struct of its
fields by name, the EM_JS function that hands them to the page's method as one object, and the
function the adapter calls. A table with a call or a field twice, an unknown kind, or a line that
is no declaration stops the build with the file and the line."""

import argparse
import pathlib
import re
import sys

# A kind of field: its type in C++, and how the page gets it from the imported function's
# parameter. Numbers go as they are, flags as booleans, texts as strings.
KINDS = {
    "number": ("double", "{}"),
    "integer": ("int", "{}"),
    "flag": ("bool", "!!{}"),
    "text": ("const char*", "UTF8ToString({})"),
}
# What a call may give back: a string would need memory that someone frees.
RESULTS = ("number", "integer")
NAME = r"[A-Za-z_][A-Za-z0-9_]*"
DECLARATION = re.compile(rf"({NAME})\.({NAME})\((.*)\)\s*(?:->\s*(\S+))?$")
FIELD = re.compile(rf"(\S+)\s+({NAME})$")
# The imported function takes its parameters by letter, which keeps the page's script short.
LETTERS = "abcdefghijklmnopqrstuvwxyz"
# The first member of every call's fields (web/page_fields.h).
FIRST_MEMBER = "byNameOnly"


class TableError(Exception):
    pass


class Call:
    def __init__(self, part: str, name: str, result: str, fields: list, line: int):
        self.part, self.name, self.result, self.fields, self.line = part, name, result, fields, line


def declarations(text: str, where: str):
    """Each declaration of the table, its continued lines joined, with the line it begins on."""
    start, lines = 0, []
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if line[0].isspace():
            if not lines:
                raise TableError(f"{where}:{number}: a continued line without a declaration")
            lines.append(line.strip())
            continue
        if lines:
            yield start, " ".join(lines)
        start, lines = number, [line.strip()]
    if lines:
        yield start, " ".join(lines)


def read_table(path: pathlib.Path) -> list:
    """The calls of the table, in its order."""
    calls, seen = [], set()
    for line, text in declarations(path.read_text(encoding="utf-8"), str(path)):
        where = f"{path}:{line}"
        match = DECLARATION.match(text)
        if not match:
            raise TableError(f"{where}: 'part.call(kind field, ...)' or "
                             f"'part.call(...) -> kind' expected, not {text!r}")
        part, name, listed, result = match.groups()
        if (part, name) in seen:
            raise TableError(f"{where}: the call {part}.{name} is declared twice")
        seen.add((part, name))
        if result is not None and result not in RESULTS:
            raise TableError(f"{where}: {part}.{name} gives back {result!r}, which is not "
                             f"one of {', '.join(RESULTS)}")
        fields, names = [], set()
        for listed_field in (listed.split(",") if listed.strip() else []):
            field = FIELD.match(listed_field.strip())
            if not field:
                raise TableError(f"{where}: a field of {part}.{name} is 'kind name', "
                                 f"not {listed_field.strip()!r}")
            kind, field_name = field.groups()
            if kind not in KINDS:
                raise TableError(f"{where}: the field {field_name} of {part}.{name} has the "
                                 f"unknown kind {kind!r}, not one of {', '.join(KINDS)}")
            if field_name in names or field_name == FIRST_MEMBER:
                raise TableError(f"{where}: {part}.{name} has a field {field_name} twice")
            names.add(field_name)
            fields.append((kind, field_name))
        if len(fields) > len(LETTERS):
            raise TableError(f"{where}: {part}.{name} has more than {len(LETTERS)} fields")
        calls.append(Call(part, name, result, fields, line))
    return calls


def cxx_type(result: str) -> str:
    return KINDS[result][0] if result else "void"


def call_cxx(call: Call, table: str) -> str:
    """The fields, the imported function and the adapter's function of one call."""
    namespace = f"u235::page::{call.part}"
    fields_type = call.name[0].upper() + call.name[1:] + "Fields"
    imported = f"u235js_{call.part}_{call.name}"
    result = cxx_type(call.result)
    letters = LETTERS[:len(call.fields)]
    parameters = ", ".join(f"{KINDS[kind][0]} {letter}"
                           for (kind, _), letter in zip(call.fields, letters)) or "void"
    entries = ", ".join(f"{name}: {KINDS[kind][1].format(letter)}"
                        for (kind, name), letter in zip(call.fields, letters))
    arguments = ", ".join(f"fields.{name}.value" for _, name in call.fields)
    give_back = "return " if call.result else ""
    members = "".join(f"    Field<{KINDS[kind][0]}> {name};\n" for kind, name in call.fields)
    signature = f"const {fields_type}& fields" if call.fields else ""
    # EM_JS writes its body into the page's script as it stands here.
    return (f"EM_JS({result}, {imported}, ({parameters}), {{\n"
            f"    {give_back}Module.page.{call.part}.{call.name}"
            f"({'{' + entries + '}' if entries else ''});\n"
            f"}})\n\n"
            f"namespace {namespace} {{\n"
            + (f"struct {fields_type} {{\n"
               f"    ByNameOnly {FIRST_MEMBER};\n"
               f"{members}"
               f"}};\n" if call.fields else "")
            + f"/// {call.part}.{call.name} of the page ({table}:{call.line}).\n"
            f"[[gnu::always_inline]] inline {result} {call.name}({signature}) {{\n"
            f"    {give_back}{imported}({arguments});\n"
            f"}}\n"
            f"}}  // namespace {namespace}\n")


def header(calls: list, table: str) -> str:
    return (f"// Written by web/page_calls.py from {table}, which says how the calls work: change\n"
            "// the table, not this file.\n"
            "#pragma once\n\n"
            "#include <emscripten/emscripten.h>\n\n"
            '#include "web/page_fields.h"\n\n'
            + "\n".join(call_cxx(call, table) for call in calls))


def write_if_changed(path: pathlib.Path, text: str) -> None:
    """Writes the file only when its text changes, so that what includes it is compiled again
    only then."""
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("table", type=pathlib.Path, help="web/page_calls.txt")
    p.add_argument("--header", type=pathlib.Path, required=True,
                   help="the header to write, included as web/page_calls.h")
    a = p.parse_args()
    try:
        calls = read_table(a.table)
    except (TableError, OSError, UnicodeDecodeError) as error:
        print(f"page_calls.py: {error}", file=sys.stderr)
        return 1
    write_if_changed(a.header, header(calls, f"{a.table.parent.name}/{a.table.name}"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
