#!/usr/bin/env python3
"""Summarises bench/run-web: medians, their ratios against their targets, the
times of many small files against theirs, Lighthouse's scores and load times,
and the page's download size.

usage: summarize_web.py STD_JSONL FAR_JSONL MANY_JSONL LIGHTHOUSE_JSONL SITE_FOLDER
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

# 10,000 files at once against ten fresh pages of 1,000: the largest ratio met.
MANY_TARGET = 1.5

LIGHTHOUSE_CATEGORIES = (("performance", "performance"), ("accessibility", "accessibility"),
                         ("best-practices", "best practices"), ("seo", "SEO"))


def main() -> int:
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    std, far, many, lighthouse, site = sys.argv[1:]
    print("| sample file | the page converts it | File.arrayBuffer() reads | ratio of the medians | target |")
    print("|---|---:|---:|---:|---|")
    for path, (layout, read_what, target) in zip((std, far), LAYOUTS):
        rounds = read_lines(path)
        if any(r["outcome"] != "Done !" for r in rounds):
            print(f"a round of {path} did not end in Done !", file=sys.stderr)
            return 1
        convert = statistics.median(r["convert_ms"] for r in rounds)
        read = statistics.median(r["read_ms"] for r in rounds)
        ratio = convert / read
        print(f"| {rounds[0]['bytes'] / 2**20:.0f} MiB, {layout}, {len(rounds)} rounds | {convert:.0f} ms "
              f"| {read_what} ({rounds[0]['read_bytes'] / 2**20:.0f} MiB): {read:.0f} ms | {ratio:.3f} "
              f"| at most {target}: {'met' if ratio <= target else 'missed'} |")
    print()
    if not summarize_many(read_lines(many)):
        return 1
    print()
    summarize_lighthouse(read_lines(lighthouse))
    site = pathlib.Path(site)
    files = sorted(p for p in site.iterdir() if p.is_file() and p.suffix not in COPY_SUFFIXES)
    page = [p for p in files if p.suffix in PAGE_SUFFIXES]
    print()
    print(f"The page's code, style and pictures: {size_text(page)}: "
          + ", ".join(f"{p.name} {p.stat().st_size / 1024:.0f} KiB" for p in page)
          + f". With the license texts, sums and host headers, the site holds {size_text(files)}"
          + ", not counting the files' compressed copies.")
    return 0


def read_lines(path: str) -> list[dict]:
    return [json.loads(line) for line in pathlib.Path(path).read_text().splitlines() if line.strip()]


def seconds(ms: float) -> str:
    return f"{ms / 1000:.2f} s"


def summarize_many(runs: list[dict]) -> bool:
    """The table of many small files and its target; False when a row did not end in Done !"""
    for run in runs:
        if run["rows"] != run["files"] or run["done"] != run["files"]:
            print(f"of {run['files']} files ({run['case']}), {run['done']} rows of {run['rows']} ended in Done !",
                  file=sys.stderr)
            return False
    at_once = sorted((r for r in runs if r["case"] == "at once"), key=lambda r: r["files"])
    fresh = [r for r in runs if r["case"] == "fresh page"]
    one_page = next(r for r in runs if r["case"] == "one page")
    few, most = at_once[0], at_once[-1]
    batch = fresh[0]["files"]
    fresh_ms = [r["total_ms"] for r in fresh]
    together = sum(fresh_ms)
    print("| small sample files (48 bytes), chosen | until the last row shows its outcome | per file "
          "| frames with a style update, layouts |")
    print("|---|---:|---:|---:|")

    def row(what: str, ms: float, files: int, frames: str) -> None:
        print(f"| {what} | {seconds(ms)} | {ms / files:.2f} ms | {frames} |")

    def counts(run: dict) -> str:
        return f"{run['RecalcStyleCount']:.0f}, {run['LayoutCount']:.0f}"

    row(f"{few['files']:,} at once", few["total_ms"], few["files"], counts(few))
    row(f"{batch:,} at once, median of {len(fresh)} fresh pages ({seconds(min(fresh_ms))} to {seconds(max(fresh_ms))})",
        statistics.median(fresh_ms), batch, "")
    row(f"{len(fresh)} × {batch:,}, each in a fresh page, together", together, batch * len(fresh), "")
    row(f"{most['files']:,} at once", most["total_ms"], most["files"], counts(most))
    batches = one_page["batch_ms"]
    row(f"{one_page['batches']} × {one_page['files'] // one_page['batches']:,} one after another in one page "
        f"(the first {seconds(batches[0])}, the last {seconds(batches[-1])})",
        one_page["total_ms"], one_page["files"], counts(one_page))
    ratio = most["total_ms"] / together
    print()
    print(f"{most['files']:,} files at once took {ratio:.2f} times as long as {len(fresh)} fresh pages of {batch:,} "
          f"together: at most {MANY_TARGET}, {'met' if ratio <= MANY_TARGET else 'missed'}.")
    return True


def summarize_lighthouse(runs: list[dict]) -> None:
    first = runs[0]
    print(f"Lighthouse {first['lighthouse']} in {browser_name(first['browser'])}, headless, the page served by "
          "web/serve on 127.0.0.1, each first visit in a fresh browser, the second after the first; load times "
          "as Lighthouse simulates them (mobile: a slow 4G network and a processor four times slower; desktop: "
          "its desktop network), and as observed here, unthrottled; on the wire, every byte web/serve sent "
          "meanwhile, headers included, to the page, its workers and its service worker:")
    print()
    print("| form factor, visit | " + " | ".join(title for _, title in LIGHTHOUSE_CATEGORIES)
          + " | FCP | LCP | TBT | observed FCP, LCP | on the wire |")
    print("|---|" + "---:|" * (len(LIGHTHOUSE_CATEGORIES) + 5))
    untimed = []
    for run in runs:
        timed = not run["errors"]
        if not timed:
            untimed.append(f"{run['form_factor']}, {run['visit']} visit")
        scores = " | ".join(str(run["scores"][key]) if timed or key != "performance" else "—"
                            for key, _ in LIGHTHOUSE_CATEGORIES)
        times = " | ".join(f"{run[key]:.0f} ms" if run[key] is not None else "—" for key in ("fcp_ms", "lcp_ms", "tbt_ms"))
        observed = ", ".join(f"{run[key]:.0f} ms" if run[key] is not None else "—"
                             for key in ("observed_fcp_ms", "observed_lcp_ms"))
        print(f"| {run['form_factor']}, {run['visit']} visit | {scores} | {times} | {observed} "
              f"| {run['wire_bytes'] / 1000:.1f} kB |")
    print()
    if untimed:
        print(f"No performance for the {'; '.join(untimed)}: Lighthouse found no timing information there "
              f"({run_errors(runs)}); the page's own files came from its service worker.")
    failing = {(audit["category"], audit["id"], audit["title"]) for run in runs for audit in run["failing"]}
    if failing:
        print("Audits of accessibility, best practices and SEO that did not pass: "
              + "; ".join(f"{category}: {id} ({title})" for category, id, title in sorted(failing)) + ".")
    else:
        print("Every audit of accessibility, best practices and SEO passed, in both form factors.")


def run_errors(runs: list[dict]) -> str:
    return next(run["errors"][0] for run in runs if run["errors"])


def browser_name(user_agent: str) -> str:
    for word in user_agent.split():
        if word.startswith("HeadlessChrome/"):
            return "Chromium " + word.split("/")[1].split(".")[0]
    return user_agent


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
