#!/usr/bin/env python3
"""Runs every command block of README.md and docs/*.md, in order, in a scratch copy
of the checkout, and every "$ command" transcript, comparing what it prints.

Each ```sh block is marked in its document by the line right above it,
<!-- run: ID -->. BLOCKS below keeps, for each ID, only what is not the block's
text: the set-up the block takes for granted, the check that must pass after it,
how a window it opens is closed, and where it cannot run as written, the
smallest change that lets it run here (as written, as run here) with its reason,
or what runs it instead. The text that runs is always the document's own. A block
without a mark, a mark with an unknown ID, an ID that marks no block, a change
whose text is no longer in its block, and a table in docs/testing.md that does
not name exactly the blocks that do not run as written all fail the run, before
anything runs.

    run_readme_commands.py [--keep | --check]
      --keep   leaves the scratch folder for a look
      --check  checks the marks and the table only, and runs nothing
"""
from __future__ import annotations

import dataclasses
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

REPO = pathlib.Path(__file__).resolve().parents[2]
WINDOW_NAME = "^Orvatel v0.2 by Quellmor$"

# The documents in the order their blocks run: later blocks count on what earlier
# ones built or installed. Every docs/*.md must be listed.
DOCUMENTS = ("README.md", "docs/conversion-window.md", "docs/folders.md", "docs/testing.md", "docs/windows.md", "docs/other-linux.md",
             "docs/browser.md", "docs/benchmarks.md", "docs/hacking.md")

# The table in docs/testing.md that names every block that does not run as written.
EXCEPTIONS_DOCUMENT = "docs/testing.md"
EXCEPTIONS_HEADING = "### What step 70 does not run as written"

MARK = re.compile(r"^<!-- run: ([a-z0-9-]+) -->$")


@dataclasses.dataclass
class Block:
    check: str = ""  # shell that must succeed afterwards; sees $OUT and $ERR
    before: str = ""  # set-up that the document takes for granted at this point
    changes: tuple[tuple[str, str], ...] = ()  # (as written, as run here)
    why: str = ""  # the reason for the changes, or for the window's handling
    covered_by: str = ""  # not run here: the step of the test command that runs it
    not_run: str = ""  # not run in CI at all, and why
    exit_code: int = 0
    window: str = ""  # "display": opens a window on $DISPLAY; "xvfb-run": starts its own
    timeout: int = 3600  # seconds; a window block that never closes fails early
    shows_next: bool = False  # standard output holds the text of the document's next plain block
    # Its "sudo" lines install or remove the package system-wide. Where the run may not act as
    # root, they are left out (a block of nothing else is not run) and check_unprivileged
    # replaces check.
    needs_root: bool = False
    check_unprivileged: str = ""

    def runs_as_written(self) -> bool:
        return not (self.changes or self.covered_by or self.not_run or self.window or self.needs_root)


# A few sample files for the folder recipes, with names holding blanks and quotes.
SAMPLES_FOLDER = r"""
rm -rf samples && mkdir -p "samples/deeper level" samples/empty
cp examples/chime.iff "samples/my first take.iff"
cp examples/chime.iff "samples/it's \"loud\".iff"
cp examples/chime.iff "samples/deeper level/KICK DRUM.IFF"
printf 'FORM\0\0\0\4WAVE' > "samples/not a sample.iff"
# Names that try to pass for the outcome or to act on a terminal; neither is a sample.
printf 'FORM\0\0\0\4WAVE' > "samples/broken
Done !
x.iff"
printf 'FORM\0\0\0\4WAVE' > "samples/$(printf '\033]0;owned\007\033[31mred.iff')"
# A WAVE file's name planted as a link to a file that is not there yet, and two
# samples that would share one WAVE file.
cp examples/chime.iff samples/intro.iff
ln -s ../planted samples/intro.wav
cp examples/chime.iff samples/take.iff
printf 'FORM\0\0\0\4SAMP' > samples/take.IFF
"""

# The hostile names are named as not converted, their controls shown as "?";
# nothing is made through the planted link.
HOSTILE_CHECK = r"""
grep -qxF 'not converted: samples/broken?Done !?x.iff' "$ERR"
grep -qxF 'not converted: samples/?]0;owned??[31mred.iff' "$ERR"
grep -qxF 'not converted, the name of its WAVE file is a link: samples/intro.iff' "$ERR"
test ! -e planted
"""

# Which of those convert in each recipe, and the ones that are named as not converted.
FOLDER_CHECK_TOP = r"""
cmp "samples/my first take.wav" chime.wav
test -f "samples/it's \"loud\".wav"
test ! -e "samples/deeper level/KICK DRUM.wav"
grep -qxF "not converted: samples/not a sample.iff" "$ERR"
cmp samples/take.wav chime.wav
""" + HOSTILE_CHECK
FOLDER_CHECK_TREE = r"""
test -f "samples/my first take.wav" && test -f "samples/it's \"loud\".wav"
test -f "samples/deeper level/KICK DRUM.wav"
grep -qxF "not converted: samples/not a sample.iff" "$ERR"
grep -qxF "not converted, one of 2 samples for one WAVE file: samples/take.iff" "$ERR"
grep -qxF "not converted, one of 2 samples for one WAVE file: samples/take.IFF" "$ERR"
test ! -e samples/take.wav
test "$(grep -c 'not converted' "$ERR")" = 6
""" + HOSTILE_CHECK

DONE_LINE = r"""grep -q $'^Done !\r$' "$OUT" """
ALL_PASSED = r"""grep -q '100% tests passed' "$OUT" """
CLOSED_WITH_ENTER = "closed with Enter once its window shows"

BLOCKS = {
    # README.md
    "quick-start": Block(check=DONE_LINE + "&& test -f chime.wav && test ! -e build/tests"),
    "test-command": Block(covered_by="it is the test command that runs this step (CI runs it as .ci/run)"),
    "window": Block(window="display", timeout=300, why="run on a virtual display, and " + CLOSED_WITH_ENTER,
                    check=r"""test "$(cat "$OUT")" = $'Orvatel v0.2 by Quellmor\r\n\r\nLaunching window...\r'"""),
    "window-xvfb": Block(
        window="xvfb-run", timeout=300,
        changes=(("xvfb-run", "xvfb-run --server-num=$XVFB_NUMBER --auth-file=$XAUTHORITY"),),
        why="a display number nobody else uses, with a key the runner can use too; " + CLOSED_WITH_ENTER,
        check=r"""grep -q 'Launching window' "$OUT" """),
    "install-from-source": Block(
        before="rm -f chime.wav",
        changes=(("sudo cmake --install build-release --strip",
                  'cmake --install build-release --strip --prefix "$PREFIX"'),),
        why="installs into a scratch prefix instead of /usr/local",
        check='test -x "$PREFIX/bin/orvatel" && test -f "$PREFIX/lib/orvatel/orvatel_window.so" && '
              'test "$(command -v orvatel)" = "$PREFIX/bin/orvatel" && test -f chime.wav && ' + DONE_LINE),
    "uninstall-from-source": Block(
        changes=(("sudo xargs", "xargs"), ("sudo rmdir /usr/local/lib/orvatel", 'rmdir "$PREFIX/lib/orvatel"')),
        why="undoes the install into the scratch prefix",
        check='test -z "$(find "$PREFIX" -type f)"'),
    "install-local": Block(
        check='test -z "$(find ~/.local -type f)" && grep -q "/.local/bin/orvatel" build-release/install_manifest.txt'),
    "debian-package": Block(
        shows_next=True, needs_root=True,
        check=r"""test "$(command -v orvatel)" = /usr/bin/orvatel && dpkg-query -W orvatel""",
        check_unprivileged="test -s build-pkg/orvatel_*.deb"),
    "package-remove": Block(
        changes=(("apt-get remove", "apt-get remove -y"),),
        why="the answer to apt's question, which a person types", needs_root=True,
        check="! dpkg-query -W -f='${Status}' orvatel 2>/dev/null | grep -q installed && test ! -e /usr/bin/orvatel"),
    "release-check": Block(
        before="cmake --preset package >/dev/null && cmake --build --preset package >/dev/null && "
               "(cd build-pkg && cpack -G DEB >/dev/null) && mkdir -p ~/Downloads && cp build-pkg/orvatel_*.deb ~/Downloads/",
        why="the package built once before stands in for the downloaded one",
        check=r"""grep -q '_amd64.deb: OK$' "$OUT" """),
    "manual": Block(check=r"""grep -q 'convert IFF sample files into RIFF WAVE files' "$OUT" """),
    # docs/folders.md
    "folder-one": Block(before=SAMPLES_FOLDER, check=FOLDER_CHECK_TOP),
    "folder-tree": Block(before=SAMPLES_FOLDER, check=FOLDER_CHECK_TREE),
    "folder-every-core": Block(before=SAMPLES_FOLDER, check=FOLDER_CHECK_TREE, exit_code=123),
    # docs/testing.md
    "quick-loop": Block(check=r"""grep -qx '=== all steps passed' "$OUT" """),
    "native-tests": Block(covered_by="it is step 10 of the same run, the same three commands"),
    "window-tests": Block(covered_by="step 10 of the same run runs these tests with all the others"),
    "window-picture": Block(check="test -s docs/window.png"),
    "fault-suites": Block(covered_by="step 10 of the same run runs these two suites with all the others"),
    "fuzz-and-valgrind": Block(covered_by="steps 30 and 40 of the same run, which ran them already"),
    "fuzz-longer": Block(
        changes=(("FUZZ_SECONDS=3600", "FUZZ_SECONDS=10"),),
        why="ten seconds of fuzzing show the command works; the long run is for people",
        check=r"""grep -q 'TOTAL' "$OUT" """),
    "property-more": Block(
        changes=(("max_success=100000", "max_success=2000"),),
        why="2000 random files per property instead of 100000, for time",
        check=r"""grep -q 'PASSED' "$OUT" """),
    # docs/windows.md
    "windows-build": Block(check="test -f build-windows/orvatel.exe"),
    "windows-packages": Block(
        check="test -s build-windows/orvatel-0.2.0-win64.zip && test -s build-windows/orvatel-0.2.0-win64.exe"),
    "windows-under-wine": Block(check=DONE_LINE + "&& cmp build-windows/chime.wav chime.wav"),
    "windows-tests": Block(covered_by="step 80 of the same run builds and runs these tests"),
    # docs/other-linux.md
    "cross-builds": Block(covered_by="step 85 of the same run makes these four builds with the same presets "
                                     "and runs their tests under qemu"),
    "cross-packages": Block(covered_by="step 85 of the same run makes both packages with the same presets "
                                       "and checks their contents, dependencies and programs under qemu"),
    # docs/browser.md
    "web-build": Block(check="test -s build-web/site/index.html && test -s build-web/site/orvatel_core.wasm"),
    "web-serve": Block(
        changes=(("web/serve", "(web/serve 18080 & server=$!; trap 'kill $server' EXIT; "
                               "python3 \"$RUNNER_DIR/fetch_page.py\" http://127.0.0.1:18080/)"),),
        why="served on another port, fetched once, then stopped",
        check=r"""grep -q 'Sample files to WAVE files' "$OUT" """),
    "web-tests": Block(covered_by="it is step 90 of the same run"),
    # docs/benchmarks.md
    "bench-linux": Block(not_run="the full suite takes about an hour and 4.5 GiB of disk; "
                                 "its quick form is step 60"),
    "bench-linux-quick": Block(covered_by="it is step 60 of the same run"),
    "bench-windows": Block(not_run="the full run takes about ten minutes; its quick form runs here"),
    "bench-windows-quick": Block(check="test -s bench/results/windows-quick/summary.md"),
    "bench-web": Block(not_run="the full run takes a few minutes; its quick form runs here"),
    "bench-web-quick": Block(check="test -s bench/results/web-quick/summary.md"),
}


@dataclasses.dataclass
class Fenced:
    kind: str  # "sh": commands; "transcript": "$ command" and what it prints; "plain": anything else
    document: str
    line: int  # of the opening fence
    text: str
    mark: str = ""  # the ID of a sh block


def fenced_blocks(document: str) -> tuple[list[Fenced], list[str]]:
    """Every fenced block of the document, in order, and what is wrong with its marks."""
    found, problems = [], []
    lines = (REPO / document).read_text().splitlines()
    language, body, opened, mark = None, [], 0, ""
    for number, line in enumerate(lines, 1):
        if language is not None:
            if line.startswith("```"):
                text = "\n".join(body)
                kind = "sh" if language == "sh" else "transcript" if text.startswith("$ ") else "plain"
                found.append(Fenced(kind, document, opened, text, mark))
                language = None
            else:
                body.append(line)
            continue
        if line.startswith("```"):
            language, body, opened = line[3:].strip(), [], number
            above = MARK.match(lines[number - 2]) if number > 1 else None
            mark = above.group(1) if above else ""
            if language in ("bash", "shell", "console", "zsh"):
                problems.append(f"{document}:{number}: a command block is ```sh, not ```{language}")
            elif language == "sh" and not mark:
                problems.append(f"{document}:{number}: a ```sh block without <!-- run: ID --> on the line above")
            elif language != "sh" and mark:
                problems.append(f"{document}:{number - 1}: <!-- run: {mark} --> stands above a block that is not ```sh")
        elif MARK.match(line) and not (number < len(lines) and lines[number].startswith("```")):
            problems.append(f"{document}:{number}: {line} is not right above a ```sh block")
    return found, problems


def exceptions_listed() -> list[str]:
    """The IDs in the first column of the table under EXCEPTIONS_HEADING."""
    lines = (REPO / EXCEPTIONS_DOCUMENT).read_text().splitlines()
    if EXCEPTIONS_HEADING not in lines:
        return []
    listed = []
    for line in lines[lines.index(EXCEPTIONS_HEADING) + 1:]:
        if line.startswith("#"):
            break
        cell = re.match(r"^\| `([a-z0-9-]+)` \|", line)
        if cell:
            listed.append(cell.group(1))
    return listed


def documents_agree() -> tuple[list[Fenced], list[str]]:
    """Every fenced block of every document, and every way they and BLOCKS disagree."""
    problems = []
    on_disk = {"README.md"} | {f"docs/{path.name}" for path in (REPO / "docs").glob("*.md")}
    for document in sorted(on_disk - set(DOCUMENTS)):
        problems.append(f"{document} is not in the list of documents in {__file__}")
    for document in sorted(set(DOCUMENTS) - on_disk):
        problems.append(f"{__file__} lists {document}, which does not exist")
    fenced = []
    for document in DOCUMENTS:
        if document in on_disk:
            found, wrong = fenced_blocks(document)
            fenced += found
            problems += wrong
    marked = [block for block in fenced if block.kind == "sh" and block.mark]
    seen = set()
    for block in marked:
        where = f"{block.document}:{block.line}"
        if block.mark not in BLOCKS:
            problems.append(f"{where}: no entry for '{block.mark}' in {__file__}")
            continue
        if block.mark in seen:
            problems.append(f"{where}: '{block.mark}' marks a second block")
        seen.add(block.mark)
        for written, _ in BLOCKS[block.mark].changes:
            if written not in block.text:
                problems.append(f"{where}: the change of '{written}' for '{block.mark}' is no longer in its block")
    for name in BLOCKS:
        if name not in seen:
            problems.append(f"{__file__} has an entry for '{name}', which marks no block")
    listed = exceptions_listed()
    expected = [name for name, block in BLOCKS.items() if not block.runs_as_written()]
    for name in sorted(set(expected) - set(listed)):
        problems.append(f"{EXCEPTIONS_DOCUMENT}: '{name}' does not run as written, "
                        f"but the table under '{EXCEPTIONS_HEADING}' does not name it")
    for name in sorted(set(listed) - set(expected)):
        problems.append(f"{EXCEPTIONS_DOCUMENT}: the table under '{EXCEPTIONS_HEADING}' names '{name}', "
                        "which runs as written or is unknown")
    return fenced, problems


def scratch_copy(destination: pathlib.Path) -> None:
    """What a clone of the checkout holds, with its uncommitted changes: tracked and
    new files, without ignored ones such as build folders."""
    names = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                           cwd=REPO, check=True, capture_output=True).stdout.split(b"\0")
    for name in filter(None, names):
        source = REPO / os.fsdecode(name)
        if not source.exists() and not source.is_symlink():
            continue  # deleted but not yet committed
        target = destination / os.fsdecode(name)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source, target, follow_symlinks=False)


def keep_compiler_cache(env: dict[str, str]) -> None:
    """ccache finds its cache from the home folder; the blocks run with a scratch
    one, so the cache the checkout's own builds use is named outright."""
    if "CCACHE_DIR" in env or not shutil.which("ccache"):
        return
    cache = subprocess.run(["ccache", "--get-config", "cache_dir"], capture_output=True, text=True)
    if cache.returncode == 0 and cache.stdout.strip():
        env["CCACHE_DIR"] = cache.stdout.strip()


def free_display_number() -> int:
    number = 300
    while pathlib.Path(f"/tmp/.X11-unix/X{number}").exists() or pathlib.Path(f"/tmp/.X{number}-lock").exists():
        number += 1
    return number


def close_window_when_shown(env: dict[str, str], stop: threading.Event) -> None:
    """Presses Enter in the program's window whenever it shows (the focus starts on Quit),
    until the block ends: one press can be lost while the window is still settling."""
    while not stop.wait(0.5):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", WINDOW_NAME],
                               env=env, capture_output=True, text=True)
        for window in found.stdout.split()[:1]:
            # The window closes on the key press, so the release may meet a window that is gone.
            subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Return"],
                           env=env, stderr=subprocess.DEVNULL, timeout=10)


PREAMBLE = """
# Root needs no sudo, and a minimal machine may not have it; an ordinary user's
# sudo never stops a block to ask for a password.
if [ "$(id -u)" = 0 ]; then sudo() { "$@"; }; else sudo() { command sudo -n "$@"; }; fi
"""


def system_install_runs() -> bool:
    """Whether the blocks may install the package system-wide: as step 70 decided
    (scripts/lib/system-install.sh), or as root when the runner runs alone."""
    decided = os.environ.get("ORVATEL_SYSTEM_INSTALL")
    return decided == "1" if decided is not None else os.getuid() == 0


def without_root(text: str) -> str:
    """The block without its lines that act as root."""
    return "\n".join(line for line in text.splitlines() if not line.startswith("sudo "))


def run_transcript(transcript: str, checkout: pathlib.Path, env: dict[str, str]) -> bool:
    """Runs the command of a "$ command" block and compares what it prints, line ends apart."""
    command, *shown = transcript.splitlines()
    ended = subprocess.run(["bash", "-c", command[2:]], cwd=checkout, env=env, capture_output=True, text=True)
    printed = ended.stdout.replace("\r\n", "\n").rstrip("\n").split("\n")
    if ended.returncode != 0 or printed != shown:
        print(f"FAILED: exit code {ended.returncode}; printed\n{ended.stdout}{ended.stderr}\ninstead of\n"
              + "\n".join(shown))
        return False
    return True


def run_block(text: str, block: Block, checkout: pathlib.Path, env: dict[str, str], log: pathlib.Path,
              shown_next: str | None, as_root: bool) -> bool:
    script = text
    for written, run in block.changes:
        script = script.replace(written, run)
    check = block.check
    if block.needs_root and not as_root:
        script, check = without_root(script), block.check_unprivileged
    env = dict(env)
    display_server = None
    stop_closer = threading.Event()
    closer = None
    if block.window:
        number = free_display_number()
        env["XVFB_NUMBER"] = str(number)
        runtime = log.parent / "runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        env["XDG_RUNTIME_DIR"] = str(runtime)
        env["XAUTHORITY"] = str(log.with_suffix(".xauth"))
        if block.window == "display":
            display_server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            env["DISPLAY"] = f":{number}"
            for _ in range(100):
                if pathlib.Path(f"/tmp/.X11-unix/X{number}").exists():
                    break
                time.sleep(0.1)
        closer = threading.Thread(target=close_window_when_shown,
                                  args=(dict(env, DISPLAY=f":{number}"), stop_closer))
        closer.start()

    out, err = log.with_suffix(".out"), log.with_suffix(".err")
    try:
        with open(out, "wb") as out_file, open(err, "wb") as err_file:
            running = subprocess.Popen(["bash", "-c", PREAMBLE + "set -eo pipefail\n" + block.before + "\n" + script],
                                       cwd=checkout, env=env, stdout=out_file, stderr=err_file,
                                       start_new_session=True)
            try:
                exit_code = running.wait(timeout=block.timeout)
            except subprocess.TimeoutExpired:
                os.killpg(running.pid, signal.SIGKILL)
                running.wait()
                print(f"    still running after {block.timeout} s: stopped")
                exit_code = None
    finally:
        stop_closer.set()
        if closer:
            closer.join()
        if display_server:
            display_server.terminate()
            display_server.wait()

    for stream in (out, err):
        shown = stream.read_text(errors="replace")
        if shown:
            print("".join("    " + line + "\n" for line in shown.splitlines()[-40:]), end="")
    if exit_code != block.exit_code:
        print(f"FAILED: exit code {exit_code}, expected {block.exit_code}")
        return False
    if shown_next is not None and shown_next not in out.read_text(errors="replace"):
        print(f"FAILED: standard output does not hold what the document shows after the block:\n{shown_next}")
        return False
    if check:
        checked = subprocess.run(["bash", "-c", "set -eo pipefail\n" + check], cwd=checkout,
                                 env=dict(env, OUT=str(out), ERR=str(err)))
        if checked.returncode != 0:
            print(f"FAILED: the check after the block failed:\n{check}")
            return False
    return True


def next_plain(fenced: list[Fenced], index: int) -> str:
    """The first plain block after fenced[index] in the same document."""
    after = fenced[index]
    for later in fenced[index + 1:]:
        if later.document != after.document:
            break
        if later.kind == "plain":
            return later.text
    raise SystemExit(f"{after.document}:{after.line}: '{after.mark}' shows its output in the next plain block, "
                     "and there is none")


def main() -> int:
    keep = "--keep" in sys.argv[1:]
    fenced, problems = documents_agree()
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    if "--check" in sys.argv[1:]:
        print(f"all {len(BLOCKS)} command blocks marked and accounted for")
        return 0
    # The scratch copy lies beside the checkout's own build folders, so that its builds
    # sit at the same depth below their sources as the checkout's own.
    (REPO / "build-readme").mkdir(exist_ok=True)
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="orvatel-readme-", dir=REPO / "build-readme"))
    checkout, home, prefix, logs = (scratch / name for name in ("orvatel", "home", "prefix", "logs"))
    for folder in (checkout, home, prefix, logs):
        folder.mkdir()
    scratch_copy(checkout)
    env = dict(os.environ)
    keep_compiler_cache(env)
    env.update(HOME=str(home), PREFIX=str(prefix), RUNNER_DIR=str(pathlib.Path(__file__).parent))
    # Installed programs come first; the quick start's build serves the recipes
    # that take an installed orvatel for granted once it is uninstalled again.
    env["PATH"] = f"{prefix}/bin:{home}/.local/bin:{env['PATH']}:{checkout}/build"
    print(f"Document commands in {checkout}")

    as_root = system_install_runs()
    failures = 0
    try:
        for index, item in enumerate(fenced):
            if item.kind == "transcript":
                print(f"--- {item.document}: {item.text.splitlines()[0]}")
                failures += not run_transcript(item.text, checkout, env)
            if item.kind != "sh":
                continue
            block = BLOCKS[item.mark]
            print(f"--- {item.document}: {item.mark}: {item.text.splitlines()[0]}")
            if block.covered_by:
                print(f"    not run here: {block.covered_by}")
                continue
            if block.not_run:
                print(f"    not run in CI: {block.not_run}")
                continue
            if block.needs_root and not as_root:
                if not without_root(item.text).strip():
                    print("    SKIPPED: it removes the package system-wide: needs root, or sudo without a password")
                    continue
                print("    its sudo lines left out: they install the package system-wide, which needs root, "
                      "or sudo without a password")
            if block.changes:
                print(f"    changed: {block.why}")
            elif block.why:
                print(f"    {block.why}")
            shown_next = next_plain(fenced, index) if block.shows_next else None
            started = time.monotonic()
            failures += not run_block(item.text, block, checkout, env, logs / f"block{index:03}", shown_next,
                                      as_root)
            print(f"    {time.monotonic() - started:.0f} s")
    finally:
        if keep:
            print(f"scratch folder kept: {scratch}")
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print(f"{failures} document blocks failed")
        return 1
    print(f"all {len(BLOCKS)} command blocks accounted for")
    return 0


if __name__ == "__main__":
    sys.exit(main())
