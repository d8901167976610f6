#!/usr/bin/env python3
"""Writes "defs.dat", the sound of every menu and of the splash: one second of
silence as a 48 kHz, 16-bit, mono WAV file. Usage: make_defs_dat.py OUTPUT"""
import struct
import sys

RATE = 48000
SECONDS = 1
CHANNELS = 1
BITS = 16

def main():
    samples = RATE * SECONDS * CHANNELS
    data = bytes(samples * BITS // 8)
    block = CHANNELS * BITS // 8
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, CHANNELS, RATE, RATE * block, block, BITS)
    with open(sys.argv[1], "wb") as out:
        out.write(header + fmt + b"data" + struct.pack("<I", len(data)) + data)

if __name__ == "__main__":
    main()
