#!/usr/bin/env python3
"""Collects the figures of every benchmark's output into one flat JSON object.

Usage: collect.py FOLDER. Reads FOLDER/<benchmark>.txt (what bench/<benchmark>/run.sh printed)
and writes to standard output {"<benchmark>.<name>": number, ...}, in the order printed. A figure
is a whole line NAME=NUMBER; every other line is for people and is left alone.
"""
import json
import math
import pathlib
import re
import sys

FIGURE = re.compile(r"^([A-Za-z0-9_][A-Za-z0-9_.\-]*)=([-+]?[0-9.]+(?:[eE][-+]?[0-9]+)?)$")


def figures(text):
    for line in text.splitlines():
        match = FIGURE.match(line.strip())
        if match:
            value = float(match.group(2))
            if math.isfinite(value):
                yield match.group(1), int(value) if value.is_integer() and "." not in match.group(2) else value


def main():
    folder = pathlib.Path(sys.argv[1])
    results = {}
    for output in sorted(folder.glob("*.txt")):
        for name, value in figures(output.read_text(errors="replace")):
            results[f"{output.stem}.{name}"] = value
    json.dump(results, sys.stdout, indent=2)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
