#!/usr/bin/env python3
"""Prints the slowest tests of one or more ctest runs (their --output-junit files), slowest
first, so that a test that grows past its budget shows in every `make test`; then the count of
all of them, passed, failed and skipped.
Usage: slowest-tests.py COUNT LABEL=FILE.xml [LABEL=FILE.xml ...]"""
import sys
import xml.etree.ElementTree as ElementTree


def main(argv):
    count = int(argv[1])
    timed = []
    for argument in argv[2:]:
        label, _, path = argument.partition("=")
        try:
            root = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError):
            continue  # that run did not get as far as its tests
        for case in root.iter("testcase"):
            if case.find("failure") is not None or case.get("status") == "fail":
                outcome = "failed"
            elif case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
                outcome = "skipped"
            else:
                outcome = "passed"
            timed.append((float(case.get("time", "0") or 0), label, case.get("name", "?"), outcome))
    if not timed:
        return 0
    timed.sort(key=lambda entry: entry[0], reverse=True)
    print(f"The {min(count, len(timed))} slowest of {len(timed)} tests:")
    for seconds, label, name, outcome in timed[:count]:
        mark = "" if outcome == "passed" else f"  ({outcome})"
        print(f"  {seconds:7.1f} s  {label:5} {name}{mark}")
    outcomes = [entry[3] for entry in timed]
    print(f"tests: {outcomes.count('passed')} passed, {outcomes.count('failed')} failed, "
          f"{outcomes.count('skipped')} skipped")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
