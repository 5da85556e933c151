#!/usr/bin/env python3
"""Pastes a benchmark's summary into docs/benchmarks.md, between the two marker
comments of its section, under one line that gives the date and the machine:
the cores, the processor, the kernel and the file system of the folder measured.
The full runs of bench/run, bench/run-windows and bench/run-web call it, so that
every figure in the document is the last one its command measured.

    paste_results.py SECTION SUMMARY_FILE MEASURED_FOLDER

SECTION names the markers: <!-- begin results: SECTION --> and
<!-- end results: SECTION -->, each alone on its line. Fails, changing nothing,
when the document does not hold them exactly once.
"""
import datetime
import os
import pathlib
import platform
import subprocess
import sys

DOCUMENT = pathlib.Path(__file__).resolve().parents[1] / "docs" / "benchmarks.md"


def processor() -> str:
    for line in pathlib.Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            return " ".join(line.split(":", 1)[1].split())
    return platform.machine()


def file_system(folder: str) -> str:
    found = subprocess.run(["findmnt", "--noheadings", "--output", "FSTYPE", "--target", folder],
                           capture_output=True, text=True)
    return found.stdout.strip() or "an unknown file system"


def machine_line(folder: str) -> str:
    return (f"Measured {datetime.date.today().isoformat()} on {len(os.sched_getaffinity(0))} cores ({processor()}), "
            f"Linux {platform.release()}, {file_system(folder)}.")


def paste(document: str, section: str, pasted: str) -> str:
    begin, end = f"<!-- begin results: {section} -->", f"<!-- end results: {section} -->"
    lines = document.split("\n")
    if lines.count(begin) != 1 or lines.count(end) != 1 or lines.index(begin) > lines.index(end):
        raise SystemExit(f"paste_results.py: {DOCUMENT} needs the lines '{begin}' and '{end}', once each, in order")
    first, last = lines.index(begin), lines.index(end)
    return "\n".join(lines[:first + 1] + pasted.strip("\n").split("\n") + lines[last:])


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    section, summary, folder = sys.argv[1:]
    pasted = machine_line(folder) + "\n\n" + pathlib.Path(summary).read_text()
    DOCUMENT.write_text(paste(DOCUMENT.read_text(), section, pasted))
    print(f"=== {section}: results pasted into {DOCUMENT}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
