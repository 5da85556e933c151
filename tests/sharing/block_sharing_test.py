#!/usr/bin/env python3
"""Conversions on file systems that share blocks between files (XFS, btrfs).

For each, in a small image mounted on a loop device: the usual layout shares
the sound's blocks with the sample file (FIEMAP's "shared" flag, read through
filefrag) and adds at most a boundary's worth of used space; a layout whose
sound lies off the blocks, a sound that ends mid-block and a sample of less
than a block convert correctly; and a change to either file afterwards does not
show in the other. Every output equals the one written on the ordinary file
system of the test's scratch folder.

    block_sharing_test.py PROGRAM

Exits 77 (skipped), with one line that says why, where images cannot be made
or mounted here (not root, no loop devices, no mkfs.xfs or mkfs.btrfs).
"""
from __future__ import annotations

import dataclasses
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile

SKIPPED = 77
MiB = 1 << 20
BLOCK = 4096
# Both file systems are made with 4 KiB blocks; a conversion may copy up to the
# first block boundary and add a little metadata, never a share of the sound.
MOST_NEW_SPACE = 1 * MiB

FILE_SYSTEMS = {
    "xfs": (["mkfs.xfs", "-q", "-f", "-m", "reflink=1", "-b", f"size={BLOCK}"], 320 * MiB),
    "btrfs": (["mkfs.btrfs", "-q", "-f", "-s", str(BLOCK)], 320 * MiB),
}

# The format record of 16-bit stereo at 44100 Hz, as the sample file holds it.
RECORD = struct.pack("<HHIIHH", 1, 2, 44100, 44100 * 4, 4, 16)


def chunk(tag: bytes, body: bytes, declared: int | None = None) -> bytes:
    return tag + struct.pack(">I", len(body) if declared is None else declared) + body


def sample_file(sound: bytes, before_data: bytes = b"") -> bytes:
    """FORM SAMP with FRMT, then any chunks before_data, then DATA with the sound."""
    body = b"SAMP" + chunk(b"FRMT", RECORD) + before_data + chunk(b"DATA", sound)
    return chunk(b"FORM", body)


@dataclasses.dataclass
class Case:
    name: str
    sample: bytes
    shared: bool  # whether the sound's blocks must be shared


def cases() -> list[Case]:
    sound = os.urandom(8 * MiB + 1000)  # ends 1000 bytes into a block
    return [
        Case("usual layout", sample_file(sound), shared=True),
        # 100 bytes of another chunk before DATA: the sound starts at byte 152
        # of the sample and 44 of the WAVE file, never on the same place in a block.
        Case("sound off the blocks", sample_file(sound, chunk(b"NAME", os.urandom(92))), shared=False),
        Case("whole blocks of sound", sample_file(os.urandom(4 * MiB)), shared=True),
        Case("less than a block", sample_file(os.urandom(100)), shared=False),
    ]


def run(command: list[str], **options) -> subprocess.CompletedProcess:
    return subprocess.run(command, check=True, capture_output=True, **options)


def why_not_here() -> str:
    if os.geteuid() != 0:
        return "mounting images needs root"
    for tool in ("losetup", "mount", "umount", "filefrag", *(mkfs[0] for mkfs, _ in FILE_SYSTEMS.values())):
        if shutil.which(tool) is None:
            return f"{tool} is not installed (scripts/install-deps --tests)"
    return ""


class Mounted:
    """A fresh file system of the given type in an image, mounted on a loop device."""

    def __init__(self, kind: str, scratch: pathlib.Path):
        mkfs, size = FILE_SYSTEMS[kind]
        self.image = scratch / f"{kind}.img"
        self.root = scratch / kind
        self.root.mkdir()
        with open(self.image, "wb") as image:
            image.truncate(size)
        run([*mkfs, str(self.image)])
        self.mounted = subprocess.run(["mount", "-o", "loop", str(self.image), str(self.root)],
                                      capture_output=True, text=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.mounted.returncode == 0:
            subprocess.run(["umount", str(self.root)], check=True)

    def used(self) -> int:
        os.sync()
        stats = os.statvfs(self.root)
        return (stats.f_blocks - stats.f_bfree) * stats.f_frsize


def shared_extents(path: pathlib.Path) -> int:
    report = run(["filefrag", "-v", str(path)], text=True).stdout
    return sum(1 for line in report.splitlines() if "shared" in line.split(":")[-1])


def convert(program: str, folder: pathlib.Path, sample: bytes) -> bytes:
    (folder / "in.iff").write_bytes(sample)
    os.sync()
    result = run([program, "in.iff", "out.wav"], cwd=folder, text=True)
    assert "Done !" in result.stdout, result.stdout
    return (folder / "out.wav").read_bytes()


def overwrite(path: pathlib.Path, offset: int, data: bytes) -> None:
    with open(path, "r+b") as file:
        file.seek(offset)
        file.write(data)
        os.fsync(file.fileno())


def check_case(program: str, fs: Mounted, case: Case, expected: bytes) -> list[str]:
    failures = []
    folder = fs.root / case.name.replace(" ", "-")
    folder.mkdir()
    (folder / "in.iff").write_bytes(case.sample)
    before = fs.used()
    output = convert(program, folder, case.sample)
    grown = fs.used() - before
    if output != expected:
        failures.append("the WAVE file differs from the one written on an ordinary file system")
    shared = shared_extents(folder / "out.wav")
    if case.shared and (shared == 0 or grown > MOST_NEW_SPACE):
        failures.append(f"not shared: {shared} shared extents, {grown} bytes of new space")
    if not case.shared and shared != 0:
        failures.append(f"{shared} shared extents where nothing can be shared")
    if case.shared:
        # Copy on write, both ways: a block changed in the middle of either file
        # in place does not show in the other.
        middle = len(case.sample) // 2 // BLOCK * BLOCK
        overwrite(folder / "in.iff", middle, b"\xAA" * BLOCK)
        if (folder / "out.wav").read_bytes() != expected:
            failures.append("a change to the sample file showed in the WAVE file")
        changed_sample = (folder / "in.iff").read_bytes()
        overwrite(folder / "out.wav", middle, b"\x55" * BLOCK)
        if (folder / "in.iff").read_bytes() != changed_sample:
            failures.append("a change to the WAVE file showed in the sample file")
    return failures


def main() -> int:
    program = os.path.abspath(sys.argv[1])
    reason = why_not_here()
    if reason:
        print(f"SKIPPED: block sharing on XFS and btrfs not tested: {reason}")
        return SKIPPED
    failures = 0
    with tempfile.TemporaryDirectory() as scratch_name:
        scratch = pathlib.Path(scratch_name)
        ordinary = scratch / "ordinary"
        ordinary.mkdir()
        table = cases()
        expected = {case.name: convert(program, ordinary, case.sample) for case in table}
        for kind in FILE_SYSTEMS:
            with Mounted(kind, scratch) as fs:
                if fs.mounted.returncode != 0:
                    print(f"SKIPPED: block sharing on XFS and btrfs not tested: cannot mount {kind} "
                          f"here ({fs.mounted.stderr.strip()})")
                    return SKIPPED
                for case in table:
                    problems = check_case(program, fs, case, expected[case.name])
                    failures += len(problems)
                    verdict = "ok" if not problems else "FAIL: " + "; ".join(problems)
                    print(f"{kind}, {case.name}: {verdict}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
