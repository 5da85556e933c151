#!/usr/bin/env python3
"""The tests that a ctest run skipped, from its JUnit report (ctest --output-junit),
one line for each reason they gave: "NAMES: REASON". A GoogleTest case's reason
is the message of its GTEST_SKIP; another test's, the last line it printed.

    ctest_skips.py REPORT
"""
import sys
import xml.etree.ElementTree as tree


def reason(output: str) -> str:
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    for at, line in enumerate(lines):
        if line.endswith(": Skipped"):
            said = [text for text in lines[at + 1:] if not text.startswith("[")]
            return " ".join(said[:1]) or "skipped"
    return lines[-1].removeprefix("SKIPPED: ") if lines else "no reason given"


def main() -> int:
    by_reason: dict[str, list[str]] = {}
    for case in tree.parse(sys.argv[1]).getroot().iter("testcase"):
        if case.find("skipped") is not None:
            # A parameterised case's name ends with "  # GetParam() = ...".
            name = case.get("name").split("  # ")[0]
            by_reason.setdefault(reason(case.findtext("system-out") or ""), []).append(name)
    for why, names in by_reason.items():
        print(f"{', '.join(names)}: {why}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
