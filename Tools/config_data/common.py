"""Helpers shared by the generators of the sample design tables in Data/Config.

Every table is built here as Python data and written as JSON. Keyed tables use the "%0.1f" text of
the row id as the row name; list columns are written in the text forms the game reads: brace lists
"{1,2,3}", comma pairs "a,b", "|"-joined entries and line-feed separated lines.
"""
import json
import os

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Data", "Config")
TABLES = {}


def key(row_id):
    return "%0.1f" % row_id


def keyed(name, rows):
    """rows: iterable of (id, dict)."""
    table = {}
    for row_id, row in rows:
        table[key(row_id)] = row
    TABLES[name] = table
    return table


def named(name, rows):
    TABLES[name] = dict(rows)
    return TABLES[name]


def array(name, rows):
    TABLES[name] = list(rows)
    return TABLES[name]


def single(name, row):
    TABLES[name] = row
    return row


def braces(values):
    """A brace list of numbers; an empty list is the empty text."""
    values = list(values)
    if not values:
        return ""
    return "{" + ",".join(fmt(v) for v in values) + "}"


def commas(values):
    return ",".join(fmt(v) for v in values)


def lines(entries):
    return "\n".join(entries)


def fmt(value):
    if isinstance(value, float) and value != int(value):
        return ("%.3f" % value).rstrip("0")
    if isinstance(value, float):
        return str(int(value))
    return str(value)


def write_all():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, table in sorted(TABLES.items()):
        path = os.path.join(OUT_DIR, name + ".json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump(table, out, ensure_ascii=False, indent=1)
            out.write("\n")
