#!/usr/bin/env python3
"""Reads a WAVE file with Python's own wave module and checks its format and frames.

usage: check_wave.py WAVE CHANNELS RATE BYTES_PER_SAMPLE RAW
RAW holds the sample bytes the WAVE file must carry.
"""
import sys
import wave

path, channels, rate, width, raw_path = sys.argv[1:6]
with wave.open(path, "rb") as reader:
    got = (reader.getnchannels(), reader.getframerate(), reader.getsampwidth(), reader.getcomptype())
    frames = reader.readframes(reader.getnframes())
want = (int(channels), int(rate), int(width), "NONE")
with open(raw_path, "rb") as raw:
    samples = raw.read()
if got != want:
    sys.exit(f"format {got}, expected {want}")
if frames != samples:
    sys.exit(f"{len(frames)} frame bytes differ from the {len(samples)} sample bytes")
