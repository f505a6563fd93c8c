#!/usr/bin/env python3
"""Writes the README's table of published figures from build/bench/results.json.

Usage: table.py RESULTS README. Replaces what stands between the two marker lines
<!-- figures:begin --> and <!-- figures:end --> (adds the section at the end when missing).
"""
import json
import pathlib
import sys

BEGIN, END = "<!-- figures:begin -->", "<!-- figures:end -->"
UNITS = {"_mib_per_hour": "MiB per simulated hour", "_ms": "ms", "_us": "µs", "_mib": "MiB", "_percent": "% of one core", "_per_s": "per second",
         "_points_over_bare": "percentage points"}


def unit(name):
    if "_ratio" in name:
        return "ratio"
    return next((u for suffix, u in UNITS.items() if name.endswith(suffix)), "")


def table(results):
    lines = [BEGIN, "", "| Benchmark | Figure | Value | Unit |", "|---|---|---:|---|"]
    for key, value in results.items():
        bench, name = key.split(".", 1)
        shown = f"{value:.2f}".rstrip("0").rstrip(".") if isinstance(value, float) else str(value)
        lines.append(f"| {bench} | `{name}` | {shown} | {unit(name)} |")
    lines += ["", END]
    return "\n".join(lines)


def main():
    results = json.loads(pathlib.Path(sys.argv[1]).read_text())
    readme = pathlib.Path(sys.argv[2])
    text = readme.read_text()
    block = table(results)
    if BEGIN in text and END in text:
        head, rest = text.split(BEGIN, 1)
        text = head + block + rest.split(END, 1)[1]
    else:
        text = text.rstrip("\n") + "\n\n## Published figures\n\n" + block + "\n"
    readme.write_text(text)


if __name__ == "__main__":
    main()
