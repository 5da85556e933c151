#!/usr/bin/env python3
"""Summarises bench/run-web: medians, their ratio, and the page's download size.

usage: summarize_web.py ROUNDS_JSONL SITE_FOLDER
"""
import gzip
import json
import pathlib
import statistics
import sys


def main() -> int:
    rounds = [json.loads(line) for line in pathlib.Path(sys.argv[1]).read_text().splitlines() if line.strip()]
    site = pathlib.Path(sys.argv[2])
    if any(r["outcome"] != "Done !" for r in rounds):
        print("a round did not end in Done !", file=sys.stderr)
        return 1
    convert = statistics.median(r["convert_ms"] for r in rounds)
    read = statistics.median(r["read_ms"] for r in rounds)
    files = sorted(p for p in site.iterdir() if p.is_file())
    total = sum(p.stat().st_size for p in files)
    compressed = sum(len(gzip.compress(p.read_bytes(), 9)) for p in files)
    mib = rounds[0]["bytes"] / 2**20
    print(f"| {mib:.0f} MiB sample file, {len(rounds)} rounds | median |")
    print("|---|---:|")
    print(f"| the page converts it (file chosen to row done) | {convert:.0f} ms |")
    print(f"| File.arrayBuffer() reads it | {read:.0f} ms |")
    print(f"| ratio of the medians | {convert / read:.2f} |")
    print()
    print(f"page ÷ File.arrayBuffer(): {convert / read:.2f} (target at most 2: {'met' if convert / read <= 2 else 'missed'})")
    print()
    print(f"The page's files: {total / 1024:.0f} KiB ({compressed / 1024:.0f} KiB gzip-compressed), "
          + ", ".join(f"{p.name} {p.stat().st_size / 1024:.0f} KiB" for p in files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
