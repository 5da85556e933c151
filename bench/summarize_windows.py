#!/usr/bin/env python3
"""Summarises bench/run-windows: medians of orvatel.exe and `cmd /c copy` under
Wine on the std fixture, their ratio against the target, and peak memory.

Usage: summarize_windows.py RESULTS_DIR   (writes RESULTS_DIR/summary.md)
"""
import csv
import json
import pathlib
import statistics
import sys

TARGET = 1.5  # orvatel.exe / copy, wall time


def main() -> None:
    results = pathlib.Path(sys.argv[1])
    times: dict[str, list[float]] = {}
    for round_file in sorted(results.glob("std.r*.json")):
        for run in json.loads(round_file.read_text())["results"]:
            times.setdefault(run["command"], []).extend(run["times"])
    medians = {name: statistics.median(values) for name, values in times.items()}
    ratio = medians["orvatel"] / medians["copy"]
    peaks: dict[str, list[int]] = {}
    with open(results / "rss.csv") as rows:
        for row in csv.DictReader(rows):
            peaks.setdefault(row["label"], []).append(int(row["max_rss_kib"]))

    lines = [
        "| Under Wine, std fixture | Median | Runs | Peak memory (with Wine's own) |",
        "|---|---:|---:|---:|",
    ]
    for name in ("copy", "orvatel"):
        label = "`cmd /c copy`" if name == "copy" else "`orvatel.exe`"
        lines.append(f"| {label} | {medians[name] * 1000:.0f} ms | {len(times[name])} | "
                     f"{statistics.median(peaks[name]) / 1024:.1f} MiB |")
    verdict = "met" if ratio <= TARGET else "NOT met"
    lines += ["", f"orvatel.exe / copy: {ratio:.2f} (target at most {TARGET}: {verdict})"]
    text = "\n".join(lines) + "\n"
    (results / "summary.md").write_text(text)
    print(text, end="")


if __name__ == "__main__":
    main()
