#!/usr/bin/env python3
"""Turns what bench/run measured into its summaries, a CSV of ratios, the chart's
data file and the verdict on each target: summary.md holds the fixtures, peak
memory, the marker search, the targets and block sharing; library.md the library
case, which docs/benchmarks.md shows in a table of its own.
Usage: summarize.py RESULTS_DIR"""
import csv
import json
import statistics
import sys
from pathlib import Path

KINDS = ["std", "far", "last", "tiny"]
TOOLS = ["cp", "orvatel", "sox", "naive"]
# Highest allowed ratio of orvatel's median to cp's, wall and CPU time alike.
TARGET_VS_CP = {"std": 1.05, "far": 0.5, "last": 1.4, "tiny": 0.8}
RSS_MARGIN_KIB = 1024
SEARCH_TARGET_GB_S = 4.0
# The designs the program's search must match or beat on every content.
SEARCH_RIVALS = ["memchr_first_letter", "memmem"]
# Highest allowed ratio of the folder recipe's wall time with orvatel to that with cp.
LIBRARY_TARGET_VS_CP = 1.0


def load_times(results: Path, kind: str, naive: bool = True) -> dict:
    """Medians over every run of every round; CPU time as the mean over all runs."""
    runs = {}
    files = sorted(results.glob(f"{kind}.r*.json")) or [results / f"{kind}.json"]
    for path in files + ([results / f"{kind}-naive.json"] if naive else []):
        for entry in json.loads(path.read_text())["results"]:
            # hyperfine exports every run's wall time but only the mean CPU time.
            count = len(entry["times"])
            tool = runs.setdefault(entry["command"], {"times": [], "cpu_total": 0.0})
            tool["times"] += entry["times"]
            tool["cpu_total"] += (entry["user"] + entry["system"]) * count
    return {name: {"wall": statistics.median(tool["times"]), "cpu": tool["cpu_total"] / len(tool["times"]),
                   "runs": len(tool["times"])}
            for name, tool in runs.items()}


def load_rss(results: Path) -> dict:
    samples = {}
    with open(results / "rss.csv") as rows:
        for row in csv.DictReader(rows):
            samples.setdefault(row["label"], []).append(int(row["max_rss_kib"]))
    return {label: statistics.median(values) for label, values in samples.items()}


def load_search(results: Path) -> tuple:
    """GB/s of each design on each content, keyed by (design, content, bytes): the median of the repetitions
    and their standard deviation; and the processor the benchmark names. Designs and contents keep the order
    in which the benchmark registers them, whatever order it ran them in."""
    report = json.loads((results / "marker_search.json").read_text())
    rates, spreads, order = {}, {}, {}
    for b in report["benchmarks"]:
        design, content, size = b["run_name"].split("/")[:3]
        key = (design, content, int(size))
        order.setdefault(key, b.get("family_index", 0) * 100 + b.get("per_family_instance_index", 0))
        aggregate = b.get("aggregate_name", "median")
        if aggregate == "median":
            rates[key] = b["bytes_per_second"] / 1e9
        elif aggregate == "stddev":
            spreads[key] = b["bytes_per_second"] / 1e9
    rates = dict(sorted(rates.items(), key=lambda item: order[item[0]]))
    return rates, spreads, report["context"].get("processor", "an unnamed processor")


def search_lines(rates: dict, processor: str) -> list:
    """One row per content, one column per design, in the program's block; then the sizes beyond it."""
    block = min(size for _, _, size in rates)
    designs = list(dict.fromkeys(design for design, _, _ in rates))
    contents = list(dict.fromkeys(content for _, content, _ in rates))
    lines = [f"Marker search in memory, GB/s ({processor}; the program's block of {block // 1024} KiB, "
             "medians of the repetitions):", "",
             "| Content | " + " | ".join(f"`{d}`" for d in designs) + " |", "|---|" + "---:|" * len(designs)]
    for content in contents:
        cells = [f"{rates[(d, content, block)]:.1f}" if (d, content, block) in rates else "" for d in designs]
        lines.append(f"| {content.replace('_', ' ')} | " + " | ".join(cells) + " |")
    larger = sorted((d, c, size) for d, c, size in rates if size != block)
    if larger:
        lines += ["", "Beyond the block: " + "; ".join(
            f"`{d}` on {c.replace('_', ' ')}, {size // 2**20} MiB: {rates[(d, c, size)]:.1f} GB/s"
            for d, c, size in larger) + "."]
    return lines


def seconds_text(seconds: float) -> str:
    return f"{seconds:.2f} s" if seconds < 10 else f"{seconds:.0f} s"


def milliseconds(seconds: float) -> str:
    return f"{seconds * 1000:.1f}" if seconds < 10 else f"{seconds * 1000:.0f}"


def ratio(value: float) -> str:
    # Far below 1 a fraction reads better than 0.00.
    return f"{value:.2f}" if value >= 0.1 else f"1/{1 / value:.0f}"


def verdict(ok: bool) -> str:
    return "met" if ok else "NOT met"


def main() -> None:
    results = Path(sys.argv[1])
    machine = dict(line.split("=", 1) for line in (results / "machine.txt").read_text().splitlines())
    times = {kind: load_times(results, kind) for kind in KINDS}
    rss = load_rss(results)
    search, spreads, processor = load_search(results)
    library = load_times(results, "library", naive=False)
    library_files = int(machine["library_files"])
    library_ratio = {measure: library["orvatel"][measure] / library["cp"][measure] for measure in ("wall", "cpu")}

    ratio_rows = []
    for kind in KINDS:
        for other in ("cp", "sox", "naive"):
            for measure in ("wall", "cpu"):
                value = times[kind]["orvatel"][measure] / times[kind][other][measure]
                ratio_rows.append({"fixture": kind, "against": other, "measure": measure, "ratio": f"{value:.4g}"})
    for measure in ("wall", "cpu"):
        ratio_rows.append({"fixture": "library", "against": "cp", "measure": measure,
                           "ratio": f"{library_ratio[measure]:.4g}"})
    with open(results / "ratios.csv", "w", newline="") as out:
        writer = csv.DictWriter(out, fieldnames=["fixture", "against", "measure", "ratio"])
        writer.writeheader()
        writer.writerows(ratio_rows)

    # Every tool's time as a multiple of cp's, wall then CPU, one row per fixture.
    with open(results / "chart.dat", "w") as out:
        out.write("# fixture " + " ".join(f"{t}_wall" for t in TOOLS[1:]) + " "
                  + " ".join(f"{t}_cpu" for t in TOOLS[1:]) + " cp_wall_ms cp_cpu_ms\n")
        for kind in KINDS:
            cp = times[kind]["cp"]
            walls = [times[kind][t]["wall"] / cp["wall"] for t in TOOLS[1:]]
            cpus = [times[kind][t]["cpu"] / cp["cpu"] for t in TOOLS[1:]]
            out.write(kind + " " + " ".join(f"{v:.4f}" for v in walls + cpus)
                      + f" {cp['wall'] * 1000:.1f} {cp['cpu'] * 1000:.1f}\n")

    lines = [f"Load average {machine['load']} at the start"
             f"{'; quick mode, small fixtures' if machine['quick'] == 'true' else ''}.",
             "",
             "| Fixture | cp | orvatel | SoX | naive | orvatel ÷ cp | orvatel ÷ SoX | orvatel ÷ naive |",
             "|---|---:|---:|---:|---:|---:|---:|---:|"]
    for kind in KINDS:
        t = times[kind]
        cells = [f"{milliseconds(t[tool]['wall'])} ms" for tool in TOOLS]
        for other in ("cp", "sox", "naive"):
            cells.append(f"{ratio(t['orvatel']['wall'] / t[other]['wall'])} / "
                         f"{ratio(t['orvatel']['cpu'] / t[other]['cpu'])}")
        lines.append(f"| {kind} | " + " | ".join(cells) + " |")
    lines += ["",
              f"Times are medians of wall-clock time over {machine.get('rounds', 1)} rounds in which the tools "
              "take turns (runs in all: "
              + ", ".join(f"{k} {times[k]['cp']['runs']}, naive {times[k]['naive']['runs']}" for k in KINDS)
              + "). Ratios are wall / CPU; CPU is user + system, hyperfine's mean.",
              ""]

    # The library case, on its own: the document gives it a table of its own.
    gib = int(machine["library_bytes"]) / 2**30
    library_lines = [
        "| Library, whole folder on every core | cp -v | orvatel | orvatel ÷ cp |", "|---|---:|---:|---:|",
        f"| {library_files} files, {gib:.2f} GiB: wall time | {seconds_text(library['cp']['wall'])} | "
        f"{seconds_text(library['orvatel']['wall'])} | {ratio(library_ratio['wall'])} |",
        f"| files per second | {library_files / library['cp']['wall']:.0f} | "
        f"{library_files / library['orvatel']['wall']:.0f} | |",
        f"| CPU time, user + system of every process | {seconds_text(library['cp']['cpu'])} | "
        f"{seconds_text(library['orvatel']['cpu'])} | {ratio(library_ratio['cpu'])} |",
        f"| peak memory of the recipe's largest process | {rss['cp-library']:.0f} KiB | "
        f"{rss['orvatel-library']:.0f} KiB | |",
        "",
        f"The `find … | xargs -0 -n 1 -P \"$(nproc)\"` recipe of docs/folders.md over {machine['cores']} cores, "
        "with `cp -v` in orvatel's place for cp (the same test of its last line); medians over "
        f"{library['orvatel']['runs']} runs each, in {machine.get('library_rounds', 1)} rounds in which they "
        "take turns, the outputs removed before each run and the inputs in the page cache. "
        f"Target: orvatel ÷ cp at most {LIBRARY_TARGET_VS_CP}, wall: "
        f"{verdict(library_ratio['wall'] <= LIBRARY_TARGET_VS_CP)}."]

    trivial = rss["trivial"]
    lines += ["| Peak resident memory | KiB | over the trivial program |", "|---|---:|---:|",
              f"| trivial C++ program (prints a line with iostream) | {trivial:.0f} | |",
              f"| empty main, no C++ library loaded | {rss['empty']:.0f} | {rss['empty'] - trivial:+.0f} |"]
    for kind in KINDS:
        lines.append(f"| orvatel, {kind} | {rss['orvatel-' + kind]:.0f} | {rss['orvatel-' + kind] - trivial:+.0f} |")
    for kind in KINDS:
        lines.append(f"| cp, {kind} | {rss['cp-' + kind]:.0f} | {rss['cp-' + kind] - trivial:+.0f} |")
    lines += [f"| orvatel, the library's largest file | {rss['orvatel-library-largest']:.0f} | "
              f"{rss['orvatel-library-largest'] - trivial:+.0f} |"]
    lines += [""] + search_lines(search, processor)

    lines += ["", "| Target | Measured | Verdict |", "|---|---|---|"]
    for kind in KINDS:
        wall = times[kind]["orvatel"]["wall"] / times[kind]["cp"]["wall"]
        cpu = times[kind]["orvatel"]["cpu"] / times[kind]["cp"]["cpu"]
        lines.append(f"| {kind}: orvatel ÷ cp at most {TARGET_VS_CP[kind]} | wall {wall:.2f}, CPU {cpu:.2f} | "
                     f"{verdict(max(wall, cpu) <= TARGET_VS_CP[kind])} |")
    worst = max(rss["orvatel-" + kind] for kind in KINDS + ["library-largest"]) - trivial
    lines.append(f"| peak memory within {RSS_MARGIN_KIB} KiB of the trivial program, any size | "
                 f"at most {worst:+.0f} KiB | {verdict(worst <= RSS_MARGIN_KIB)} |")
    block = min(size for _, _, size in search)
    own = {c: rate for (d, c, size), rate in search.items() if d == "FindInBlock" and size == block}
    slowest = min(own, key=own.get)
    lines.append(f"| marker search at least {SEARCH_TARGET_GB_S} GB/s on every content, in the program's block | "
                 f"slowest {own[slowest]:.1f} GB/s ({slowest.replace('_', ' ')}) | "
                 f"{verdict(own[slowest] >= SEARCH_TARGET_GB_S)} |")
    # Below the faster rival by more than the two spreads together is behind; less is a tie.
    rival = {c: max(SEARCH_RIVALS, key=lambda d: search[(d, c, block)]) for c in own}
    gap = {c: search[(rival[c], c, block)] - own[c] for c in own}
    margin = {c: spreads.get(("FindInBlock", c, block), 0) + spreads.get((rival[c], c, block), 0) for c in own}
    behind = [c for c in own if gap[c] > margin[c]]
    ties = [c for c in own if 0 < gap[c] <= margin[c]]
    closest = max(own, key=lambda c: gap[c] / search[(rival[c], c, block)])
    notes = (f"; within the spread of the repetitions on {', '.join(c.replace('_', ' ') for c in ties)}" if ties else "") + (
        f"; behind on {', '.join(c.replace('_', ' ') for c in behind)}" if behind else "")
    lines.append(f"| marker search at or above the faster of {' and '.join(f'`{d}`' for d in SEARCH_RIVALS)}, "
                 f"every content | closest {own[closest]:.1f} against {search[(rival[closest], closest, block)]:.1f} "
                 f"GB/s ({closest.replace('_', ' ')}){notes} | {verdict(not behind)} |")

    # Where bench/block_sharing.sh could mount its images, its table too.
    sharing = results / "sharing.md"
    lines += ["", "Block sharing: one sample file converted in the usual layout, on an image of each file system "
              "mounted on a loop device; new space as `df` counts it.", ""]
    lines += sharing.read_text().splitlines() if sharing.exists() else [
        "Not measured: this machine could not make or mount the images (bench/block_sharing.sh says why)."]

    (results / "summary.md").write_text("\n".join(lines) + "\n")
    (results / "library.md").write_text("\n".join(library_lines) + "\n")
    print("\n".join(lines + [""] + library_lines))

if __name__ == "__main__":
    main()
