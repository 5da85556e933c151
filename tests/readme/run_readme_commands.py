#!/usr/bin/env python3
"""Runs every command block of README.md, in order, in a scratch copy of the checkout.

Every ```sh block of the README stands in BLOCKS below, word for word, with how it
runs here: as written, or with the smallest change that lets it run in CI (a scratch
prefix instead of /usr/local, fewer seconds of fuzzing), each change stated with its
reason. A block missing from the table, or an entry whose block has left the README,
fails the run: the README and what CI runs cannot drift apart.

    run_readme_commands.py [--keep]    (--keep leaves the scratch folder for a look)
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


@dataclasses.dataclass
class Block:
    section: str  # the heading the block stands under
    text: str  # the block exactly as the README shows it
    changes: tuple[tuple[str, str], ...] = ()  # (as written, as run here)
    why: str = ""  # the reason for the changes
    covered_by: str = ""  # when not run here: what in CI runs it already
    before: str = ""  # set-up that the README takes for granted at this point
    check: str = ""  # shell that must succeed afterwards; sees $OUT and $ERR
    exit_code: int = 0
    window: str = ""  # "display": opens a window on $DISPLAY; "xvfb-run": starts its own
    timeout: int = 3600  # seconds; a window block that never closes fails early
    shows_next: bool = False  # standard output holds the text of the README's next plain block


# A few sample files for the folder recipes, with names holding blanks and quotes.
SAMPLES_FOLDER = r"""
rm -rf samples && mkdir -p "samples/deeper level" samples/empty
cp examples/chime.iff "samples/my first take.iff"
cp examples/chime.iff "samples/it's \"loud\".iff"
cp examples/chime.iff "samples/deeper level/KICK DRUM.IFF"
printf 'FORM\0\0\0\4WAVE' > "samples/not a sample.iff"
"""

# Which of those convert in each recipe, and the one that is named as not converted.
FOLDER_CHECK_TOP = r"""
cmp "samples/my first take.wav" chime.wav
test -f "samples/it's \"loud\".wav"
test ! -e "samples/deeper level/KICK DRUM.wav"
grep -qxF "not converted: samples/not a sample.iff" "$ERR"
"""
FOLDER_CHECK_TREE = r"""
test -f "samples/my first take.wav" && test -f "samples/it's \"loud\".wav"
test -f "samples/deeper level/KICK DRUM.wav"
grep -qxF "not converted: samples/not a sample.iff" "$ERR"
test "$(grep -c 'not converted' "$ERR")" = 1
"""

DONE_LINE = r"""grep -q $'^Done !\r$' "$OUT" """

BLOCKS = [
    Block("Quick start",
          "scripts/install-deps && cmake -S . -B build -G Ninja && cmake --build build && "
          "build/orvatel examples/chime.iff chime.wav",
          check=DONE_LINE + "&& test -f chime.wav && test ! -e build/tests"),
    Block("Quick start", "scripts/install-deps --tests && scripts/run-tests",
          covered_by="it is the test command that runs this step (CI runs it as .ci/run)"),
    Block("The window", "build/orvatel", window="display", timeout=300,
          why="run on a virtual display, and closed with Enter once its window shows",
          check=r"""test "$(cat "$OUT")" = $'Orvatel v0.2 by Quellmor\r\n\r\nLaunching window...\r'"""),
    Block("The window", "xvfb-run build/orvatel", window="xvfb-run", timeout=300,
          changes=(("xvfb-run", "xvfb-run --server-num=$XVFB_NUMBER --auth-file=$XAUTHORITY"),),
          why="a display number nobody else uses, with a key the runner can use too; "
              "closed with Enter once its window shows",
          check=r"""grep -q 'Launching window' "$OUT" """),
    Block("The window",
          "cmake -S . -B build -G Ninja -DORVATEL_BUILD_TESTS=ON && cmake --build build\n"
          "ctest --test-dir build -R window",
          check=r"""grep -q '100% tests passed' "$OUT" """),
    Block("The window", "tests/qt_window/window_on_x_display.sh build/orvatel docs/window.png",
          check="test -s docs/window.png"),
    Block("From source",
          "cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release\n"
          "cmake --build build-release\n"
          "sudo cmake --install build-release --strip",
          changes=(("sudo cmake --install build-release --strip",
                    'cmake --install build-release --strip --prefix "$PREFIX"'),),
          why="installs into a scratch prefix instead of /usr/local",
          check='test -x "$PREFIX/bin/orvatel" && test -f "$PREFIX/lib/orvatel/orvatel_window.so"'),
    Block("From source", "orvatel examples/chime.iff chime.wav",
          before="rm -f chime.wav",
          check=DONE_LINE + '&& test "$(command -v orvatel)" = "$PREFIX/bin/orvatel" && test -f chime.wav'),
    Block("From source",
          "sudo xargs -d '\\n' rm -f -- < build-release/install_manifest.txt\n"
          "sudo rmdir /usr/local/lib/orvatel",
          changes=(("sudo xargs", "xargs"), ("sudo rmdir /usr/local/lib/orvatel", 'rmdir "$PREFIX/lib/orvatel"')),
          why="undoes the install into the scratch prefix",
          check='test -z "$(find "$PREFIX" -type f)"'),
    Block("From source",
          "cmake --install build-release --strip --prefix ~/.local\n"
          "xargs -d '\\n' rm -f -- < build-release/install_manifest.txt\n"
          "rmdir ~/.local/lib/orvatel",
          check='test -z "$(find ~/.local -type f)" && grep -q "/.local/bin/orvatel" build-release/install_manifest.txt'),
    Block("From the Debian package",
          "scripts/install-deps --tests\n"
          "cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr\n"
          "cmake --build build-pkg\n"
          "(cd build-pkg && cpack -G DEB)\n"
          "sudo apt-get install ./build-pkg/orvatel_*.deb",
          check=r"""test "$(command -v orvatel)" = /usr/bin/orvatel && dpkg-query -W orvatel"""),
    Block("From the Debian package", "dpkg-deb -f build-pkg/orvatel_*.deb Depends", shows_next=True),
    Block("From the Debian package", "sudo apt-get remove --purge orvatel",
          changes=(("apt-get remove", "apt-get remove -y"),),
          why="the answer to apt's question, which a person types",
          check="! dpkg-query -W -f='${Status}' orvatel 2>/dev/null | grep -q installed && test ! -e /usr/bin/orvatel"),
    Block("The manual", "man -l packaging/orvatel.1",
          check=r"""grep -q 'convert IFF sample files into RIFF WAVE files' "$OUT" """),
    Block("Converting a whole folder",
          'for f in samples/*.iff; do\n'
          '  orvatel "$f" "${f%.iff}.wav" | grep -q \'^Done !\' || echo "not converted: $f" >&2\n'
          'done',
          before=SAMPLES_FOLDER, check=FOLDER_CHECK_TOP),
    Block("Converting a whole folder",
          "find samples -type f -iname '*.iff' -print0 |\n"
          "  while IFS= read -r -d '' f; do\n"
          '    orvatel "$f" "${f%.*}.wav" | grep -q \'^Done !\' || echo "not converted: $f" >&2\n'
          "  done",
          before=SAMPLES_FOLDER, check=FOLDER_CHECK_TREE),
    Block("Converting a whole folder",
          "find samples -type f -iname '*.iff' -print0 |\n"
          "  xargs -0 -n 1 -P \"$(nproc)\" sh -c 'orvatel \"$1\" \"${1%.*}.wav\" | grep -q \"^Done !\" || "
          "{ echo \"not converted: $1\" >&2; exit 1; }' sh",
          before=SAMPLES_FOLDER, check=FOLDER_CHECK_TREE,
          exit_code=123),
    Block("Other Linux machines",
          "scripts/install-deps --cross && cmake -S . -B build-aarch64 -G Ninja "
          "-DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release -DORVATEL_BUILD_WINDOW=OFF -DORVATEL_BUILD_TESTS=ON "
          "&& cmake --build build-aarch64 && ctest --test-dir build-aarch64 -j \"$(nproc)\"\n"
          "scripts/install-deps --cross && cmake -S . -B build-s390x -G Ninja "
          "-DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release -DORVATEL_BUILD_WINDOW=OFF -DORVATEL_BUILD_TESTS=ON "
          "&& cmake --build build-s390x && ctest --test-dir build-s390x -j \"$(nproc)\"\n"
          "scripts/install-deps --cross && cmake -S . -B build-armhf -G Ninja "
          "-DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake -DCMAKE_BUILD_TYPE=Release -DORVATEL_BUILD_WINDOW=OFF -DORVATEL_BUILD_TESTS=ON "
          "&& cmake --build build-armhf && ctest --test-dir build-armhf -j \"$(nproc)\"\n"
          "scripts/install-deps --cross && cmake -S . -B build-i386 -G Ninja "
          "-DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release -DORVATEL_BUILD_WINDOW=OFF -DORVATEL_BUILD_TESTS=ON "
          "&& cmake --build build-i386 && ctest --test-dir build-i386 -j \"$(nproc)\"",
          covered_by="step 85 of the same run makes these four builds, in the same folders with the same "
                     "options, and runs their tests under qemu"),
    Block("Other Linux machines",
          "cmake -S . -B build-arm64-pkg -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake "
          "-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=lib/aarch64-linux-gnu "
          "&& cmake --build build-arm64-pkg && (cd build-arm64-pkg && cpack -G DEB)\n"
          "cmake -S . -B build-armhf-pkg -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake "
          "-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=lib/arm-linux-gnueabihf "
          "&& cmake --build build-armhf-pkg && (cd build-armhf-pkg && cpack -G DEB)",
          covered_by="step 85 of the same run makes both packages, in the same folders with the same options, "
                     "and checks their contents, dependencies and programs under qemu"),
    Block("On Windows",
          "scripts/install-deps --windows && cmake --preset windows && cmake --build --preset windows",
          check="test -f build-windows/orvatel.exe"),
    Block("On Windows", "(cd build-windows && cpack -G ZIP && cpack -G NSIS)",
          check="test -s build-windows/orvatel-0.2.0-win64.zip && test -s build-windows/orvatel-0.2.0-win64.exe"),
    Block("On Windows",
          "cp examples/chime.iff build-windows/ && (cd build-windows && wine orvatel.exe chime.iff chime.wav)",
          check=DONE_LINE + "&& cmp build-windows/chime.wav chime.wav"),
    Block("In the browser", "scripts/install-deps --web && web/build",
          check="test -s build-web/site/index.html && test -s build-web/site/orvatel_core.wasm"),
    Block("In the browser", "web/serve",
          changes=(("web/serve", "(web/serve 18080 & server=$!; trap 'kill $server' EXIT; "
                                 "python3 \"$RUNNER_DIR/fetch_page.py\" http://127.0.0.1:18080/)"),),
          why="served on another port, fetched once, then stopped",
          check=r"""grep -q 'Sample files to WAVE files' "$OUT" """),
    Block("In the browser", "scripts/install-deps --web --tests && bash scripts/test-steps/90-web.sh",
          covered_by="it is step 90 of the test command that runs this step"),
    Block("Tests and CI", "scripts/run-tests --quick", check=r"""grep -qx '=== all steps passed' "$OUT" """),
    Block("Tests and CI",
          "cmake -S . -B build -G Ninja -DORVATEL_BUILD_TESTS=ON && cmake --build build\n"
          'ctest --test-dir build -j "$(nproc)"',
          check=r"""grep -q '100% tests passed' "$OUT" """),
    Block("Testing for faults",
          "ctest --test-dir build/tests/property\n"
          "ctest --test-dir build/tests/faults\n"
          "scripts/run-tests fuzz valgrind",
          changes=(("scripts/run-tests fuzz valgrind", "true"),),
          why="the two are steps 30 and 40 of the same run, which ran them already",
          check=r"""test "$(grep -c '100% tests passed' "$OUT")" = 2"""),
    Block("Testing for faults", "FUZZ_SECONDS=3600 scripts/run-tests fuzz",
          changes=(("FUZZ_SECONDS=3600", "FUZZ_SECONDS=10"),),
          why="ten seconds of fuzzing show the command works; the long run is for people",
          check=r"""grep -q 'TOTAL' "$OUT" """),
    Block("Testing for faults",
          'RC_PARAMS="max_success=100000" build/tests/property/orvatel_property_tests\n'
          'RC_PARAMS="seed=1234" build/tests/property/orvatel_property_tests',
          changes=(("max_success=100000", "max_success=2000"),),
          why="2000 random files per property instead of 100000, for time",
          check=r"""grep -q 'PASSED' "$OUT" """),
    Block("Benchmarks",
          "bench/run           # the full suite: about an hour, needs 4.5 GiB of free disk\n"
          "bench/run --quick   # the same chain on small files and a 200-file library, in a minute or two "
          "(also a CI test step)",
          covered_by="the full suite takes an hour; its quick form is step 60 of the same run, "
                     "which ran it already"),
    Block("Benchmarks",
          "bench/run-web           # 100 MiB, nine rounds: a few minutes\n"
          "bench/run-web --quick   # 8 MiB, a smoke test of the chain",
          changes=(("bench/run-web           # 100 MiB", "true # 100 MiB"),),
          why="the full run takes minutes; its quick form runs the same chain",
          check="test -s bench/results/web-quick/summary.md"),
    Block("Benchmarks",
          "bench/run-windows           # 512 MiB, several rounds: about ten minutes\n"
          "bench/run-windows --quick   # 8 MiB, a smoke test of the chain",
          changes=(("bench/run-windows           # 512 MiB", "true # 512 MiB"),),
          why="the full run takes ten minutes; its quick form runs the same chain",
          check="test -s bench/results/windows-quick/summary.md"),
]


@dataclasses.dataclass
class Fenced:
    kind: str  # "sh": commands; "transcript": "$ command" and what it prints; "plain": anything else
    heading: str
    text: str


def readme_fenced(readme: pathlib.Path) -> list[Fenced]:
    """Every fenced block of the README, in order."""
    found, heading, lines, language = [], "", [], None
    for line in readme.read_text().splitlines():
        if language is not None:
            if line.startswith("```"):
                text = "\n".join(lines)
                kind = "sh" if language == "sh" else "transcript" if text.startswith("$ ") else "plain"
                found.append(Fenced(kind, heading, text))
                language = None
            else:
                lines.append(line)
        elif line.startswith("```"):
            language, lines = line[3:].strip(), []
        elif line.startswith("#"):
            heading = line.lstrip("#").strip()
    return found


def readme_blocks(readme: pathlib.Path) -> list[tuple[str, str]]:
    """(heading, text) of every ```sh block, in order."""
    return [(block.heading, block.text) for block in readme_fenced(readme) if block.kind == "sh"]


def table_agrees(readme: pathlib.Path) -> bool:
    found = readme_blocks(readme)
    listed = [(block.section, block.text) for block in BLOCKS]
    if found == listed:
        return True
    for heading, text in found:
        if (heading, text) not in listed:
            print(f"README block under '{heading}' is not in {__file__}:\n{text}\n", file=sys.stderr)
    for heading, text in listed:
        if (heading, text) not in found:
            print(f"{__file__} lists a block under '{heading}' that the README no longer has:\n{text}\n",
                  file=sys.stderr)
    if sorted(found) == sorted(listed):
        print("the blocks are listed in another order than the README's", file=sys.stderr)
    return False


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
# Root needs no sudo, and a minimal machine may not have it.
if [ "$(id -u)" = 0 ]; then sudo() { "$@"; }; fi
"""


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


def run_block(block: Block, checkout: pathlib.Path, env: dict[str, str], log: pathlib.Path,
              shown_next: str | None) -> bool:
    script = block.text
    for written, run in block.changes:
        if written not in script:
            print(f"the change of '{written}' does not apply to the block", file=sys.stderr)
            return False
        script = script.replace(written, run)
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
        text = stream.read_text(errors="replace")
        if text:
            print("".join("    " + line + "\n" for line in text.splitlines()[-40:]), end="")
    if exit_code != block.exit_code:
        print(f"FAILED: exit code {exit_code}, expected {block.exit_code}")
        return False
    if shown_next is not None and shown_next not in out.read_text(errors="replace"):
        print(f"FAILED: standard output does not hold what the README shows after the block:\n{shown_next}")
        return False
    if block.check:
        checked = subprocess.run(["bash", "-c", "set -eo pipefail\n" + block.check], cwd=checkout,
                                 env=dict(env, OUT=str(out), ERR=str(err)))
        if checked.returncode != 0:
            print(f"FAILED: the check after the block failed:\n{block.check}")
            return False
    return True


def main() -> int:
    keep = "--keep" in sys.argv[1:]
    if not table_agrees(REPO / "README.md"):
        return 1
    # The scratch copy lies beside the checkout's own build folders, so that its builds
    # sit at the same depth below their sources and a compiler cache set up for the
    # checkout (scripts/compiler-cache) serves them too.
    (REPO / "build-readme").mkdir(exist_ok=True)
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="orvatel-readme-", dir=REPO / "build-readme"))
    checkout, home, prefix, logs = (scratch / name for name in ("orvatel", "home", "prefix", "logs"))
    for folder in (checkout, home, prefix, logs):
        folder.mkdir()
    scratch_copy(checkout)
    env = dict(os.environ, HOME=str(home), PREFIX=str(prefix), RUNNER_DIR=str(pathlib.Path(__file__).parent))
    # Installed programs come first; the quick start's build serves the recipes
    # that take an installed orvatel for granted once it is uninstalled again.
    env["PATH"] = f"{prefix}/bin:{home}/.local/bin:{env['PATH']}:{checkout}/build"
    print(f"README commands in {checkout}")

    failures = 0
    fenced = readme_fenced(REPO / "README.md")
    blocks = iter(BLOCKS)
    try:
        for index, item in enumerate(fenced):
            if item.kind == "transcript":
                print(f"--- {item.heading}: {item.text.splitlines()[0]}")
                failures += not run_transcript(item.text, checkout, env)
            if item.kind != "sh":
                continue
            block = next(blocks)
            print(f"--- {block.section}: {block.text.splitlines()[0]}")
            if block.covered_by:
                print(f"    not run here: {block.covered_by}")
                continue
            if block.changes:
                print(f"    changed: {block.why}")
            elif block.why:
                print(f"    {block.why}")
            shown_next = None
            if block.shows_next:
                shown_next = next(after.text for after in fenced[index + 1:] if after.kind == "plain")
            started = time.monotonic()
            failures += not run_block(block, checkout, env, logs / f"block{index:02}", shown_next)
            print(f"    {time.monotonic() - started:.0f} s")
    finally:
        if keep:
            print(f"scratch folder kept: {scratch}")
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print(f"{failures} README blocks failed")
        return 1
    print(f"all {len(BLOCKS)} README blocks accounted for")
    return 0


if __name__ == "__main__":
    sys.exit(main())
