#!/usr/bin/env python3
"""Writes the WAVE file that converting a sample file must give.

An independent model of the conversion, for checking an installed program:
the first FRMT and DATA markers, the 16-byte format record, the big-endian
data length turned little-endian, and every byte after it.
Usage: expected_wave.py SAMPLE_FILE WAVE_FILE
"""
import struct
import sys


def expected_wave(sample: bytes) -> bytes:
    if sample[8:12] != b"SAMP":
        raise ValueError("not a sample file")
    frmt = sample.index(b"FRMT")
    data = sample.index(b"DATA")
    record = sample[frmt + 8:frmt + 24]
    samples = sample[data + 8:]
    header = (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " + struct.pack("<I", 16)
              + record + b"data" + sample[data + 4:data + 8][::-1])
    return header + samples


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as source:
        wave = expected_wave(source.read())
    with open(sys.argv[2], "wb") as target:
        target.write(wave)
