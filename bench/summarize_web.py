#!/usr/bin/env python3
"""Summarises bench/run-web: medians, their ratios against their targets, and
the page's download size.

usage: summarize_web.py STD_JSONL FAR_JSONL SITE_FOLDER
"""
import gzip
import json
import pathlib
import statistics
import sys

# (layout, what File.arrayBuffer() reads, the largest ratio of the medians met)
LAYOUTS = (
    ("DATA near the start", "the whole file", 0.1),
    ("DATA behind a chunk of another kind", "the bytes before DATA, which the search reads", 1.2),
)

# What a browser loads of the site: the rest are texts linked from the footer,
# checksums and configuration for static hosts.
PAGE_SUFFIXES = {".html", ".js", ".css", ".svg", ".wasm"}

# The compressed copies of the files (web/precompress.mjs): sent in their place,
# never files of their own.
COPY_SUFFIXES = {".br", ".gz"}


def main() -> int:
    *round_files, site = sys.argv[1:]
    print("| sample file | the page converts it | File.arrayBuffer() reads | ratio of the medians | target |")
    print("|---|---:|---:|---:|---|")
    for path, (layout, read_what, target) in zip(round_files, LAYOUTS):
        rounds = [json.loads(line) for line in pathlib.Path(path).read_text().splitlines() if line.strip()]
        if any(r["outcome"] != "Done !" for r in rounds):
            print(f"a round of {path} did not end in Done !", file=sys.stderr)
            return 1
        convert = statistics.median(r["convert_ms"] for r in rounds)
        read = statistics.median(r["read_ms"] for r in rounds)
        ratio = convert / read
        print(f"| {rounds[0]['bytes'] / 2**20:.0f} MiB, {layout}, {len(rounds)} rounds | {convert:.0f} ms "
              f"| {read_what} ({rounds[0]['read_bytes'] / 2**20:.0f} MiB): {read:.0f} ms | {ratio:.3f} "
              f"| at most {target}: {'met' if ratio <= target else 'missed'} |")
    site = pathlib.Path(site)
    files = sorted(p for p in site.iterdir() if p.is_file() and p.suffix not in COPY_SUFFIXES)
    page = [p for p in files if p.suffix in PAGE_SUFFIXES]
    print()
    print(f"The page's code, style and pictures: {size_text(page)}: "
          + ", ".join(f"{p.name} {p.stat().st_size / 1024:.0f} KiB" for p in page)
          + f". With the license texts, sums and host headers, the site holds {size_text(files)}"
          + ", not counting the files' compressed copies.")
    return 0


def size_text(files: list[pathlib.Path]) -> str:
    total = sum(p.stat().st_size for p in files)
    compressed = sum(len(gzip.compress(p.read_bytes(), 9)) for p in files)
    # What web/serve sends a browser that takes brotli: each file's .br copy
    # where the build wrote one.
    sent = sum((p.with_name(p.name + ".br") if p.with_name(p.name + ".br").is_file() else p).stat().st_size
               for p in files)
    return f"{total / 1024:.0f} KiB ({compressed / 1024:.0f} KiB gzip-compressed, {sent / 1024:.0f} KiB sent with brotli)"


if __name__ == "__main__":
    sys.exit(main())
