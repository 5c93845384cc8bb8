"""The schema of the design files, read from the game's own lists: the shape of every file from
Classes/Config/TableColumns.def (with its columns and their kinds), and the files the accessors
read from Classes/Config/ConfigTables.def. The generator takes the tables it writes from here, so
a file, its shape and its columns are described in one place."""
import os
import re

CONFIG_SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Classes", "Config")


def _calls(text, macro):
    """The argument texts of every call of `macro` in `text` (comments removed), in order."""
    text = re.sub(r"//[^\n]*", "", text)
    calls = []
    for match in re.finditer(r"\b%s\(" % macro, text):
        depth, start = 1, match.end()
        at = start
        while depth:
            depth += {"(": 1, ")": -1}.get(text[at], 0)
            at += 1
        calls.append(text[start:at - 1])
    return calls


def _read(name):
    with open(os.path.join(CONFIG_SRC, name), encoding="utf-8") as source:
        return source.read()


def _columns(text, groups):
    columns = []
    for piece in re.finditer(r"\b(COL|USE_GROUP)\(([^()]*)\)", text):
        if piece.group(1) == "COL":
            name, kind = (part.strip() for part in piece.group(2).split(","))
            columns.append((name, kind))
        else:
            columns.extend(groups[piece.group(2).strip()])
    return columns


def tables():
    """file name -> (shape, [(column, kind)]), in list order."""
    text = _read("TableColumns.def")
    groups = {}
    for call in _calls(text, "COLUMN_GROUP"):
        name, _, rest = call.partition(",")
        groups[name.strip()] = _columns(rest, groups)
    result = {}
    for call in _calls(text, "TABLE_COLUMNS"):
        name, shape, rest = (part.strip() for part in call.split(",", 2))
        result[name] = (shape, _columns(rest, groups))
    return result


def accessor_files():
    """Every file an accessor reads, in list order."""
    text = _read("ConfigTables.def")
    files = []
    for macro in ("CONFIG_TABLE", "CONFIG_TABLE_BY_MODEL", "CONFIG_TABLE_BY_FLAG"):
        for call in _calls(text, macro):
            files.extend(part.strip() for part in call.split(",")[1:])
    return files
