#!/usr/bin/env python3
"""Writes the sample design tables of Data/Config from the table modules next to this file. The
files, their shapes and their columns come from the game's schema (see schema.py).

Run: python3 Tools/config_data/generate.py [--out DIR]
(--out writes the tables into DIR instead, so a check can compare them with the data set.)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import common  # noqa: E402
import battle  # noqa: E402
import chapters  # noqa: E402
import hero  # noqa: E402
import items  # noqa: E402
import schema  # noqa: E402
import texts  # noqa: E402
import town  # noqa: E402

MODULES = [texts, hero, items, battle, chapters, town]


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        common.OUT_DIR = sys.argv[2]
    elif len(sys.argv) != 1:
        sys.exit("usage: generate.py [--out DIR]")
    tables = schema.tables()
    unread = set(tables) ^ set(schema.accessor_files())
    if unread:
        sys.exit("files with a schema but no accessor, or the reverse: %s" % sorted(unread))
    for module in MODULES:
        module.build()
    unknown = set(common.TABLES) - set(tables)
    if unknown:
        sys.exit("tables without a schema: %s" % sorted(unknown))
    for name, (shape, columns) in tables.items():
        if name in common.TABLES:
            continue
        if columns:
            sys.exit("%s has columns in its schema but no module builds it" % name)
        # Read by no code: kept as an empty table of its shape.
        common.TABLES[name] = [] if shape == "Array" else {}
    common.write_all()
    print("wrote %d tables to %s" % (len(common.TABLES), os.path.normpath(common.OUT_DIR)))


if __name__ == "__main__":
    main()
