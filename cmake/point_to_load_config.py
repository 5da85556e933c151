#!/usr/bin/env python3
"""Points a PE32+ image's load-configuration entry at its _load_config_used.

    point_to_load_config.py PROGRAM.exe NM            fills the entry
    point_to_load_config.py --check PROGRAM.exe NM    exits 0 if the linker filled it, 1 if not

Windows reads the structure only through entry 10 of the image's data
directory. GNU ld 2.40 (Debian 12's) leaves that entry empty even when the
symbol is there; cmake/LoadConfigEntry.cmake asks the linker at configure time
and runs this step only when it does. The entry gets the symbol's address, less
the image base, and the size the structure gives in its first field. An entry
already set to that is left alone; one set to anything else, or a missing
symbol, is an error.
"""
import struct
import subprocess
import sys

LOAD_CONFIG_ENTRY = 10
SYMBOL = "_load_config_used"


def main(program, nm, check=False):
    with open(program, "rb" if check else "r+b") as image:
        data = bytearray(image.read())
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            sys.exit(f"{program}: not a PE image")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            sys.exit(f"{program}: not a PE32+ image")
        image_base = struct.unpack_from("<Q", data, optional + 24)[0]
        entries = struct.unpack_from("<I", data, optional + 108)[0]
        if entries <= LOAD_CONFIG_ENTRY:
            sys.exit(f"{program}: no load-configuration entry")
        entry = optional + 112 + 8 * LOAD_CONFIG_ENTRY

        rva = symbol_address(program, nm) - image_base
        size = struct.unpack_from("<I", data, file_offset(data, optional + optional_size, sections, rva))[0]
        current = struct.unpack_from("<II", data, entry)
        if current == (rva, size):
            return
        if current != (0, 0):
            sys.exit(f"{program}: the load-configuration entry points elsewhere: {current}")
        if check:
            sys.exit(1)
        struct.pack_into("<II", data, entry, rva, size)
        image.seek(0)
        image.write(data)


def symbol_address(program, nm):
    symbols = subprocess.run([nm, program], check=True, capture_output=True, text=True).stdout
    for line in symbols.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] == SYMBOL:
            return int(fields[0], 16)
    sys.exit(f"{program}: no {SYMBOL}")


def file_offset(data, table, sections, rva):
    for index in range(sections):
        virtual_size, address, raw_size, raw_offset = struct.unpack_from("<4I", data, table + 40 * index + 8)
        if address <= rva < address + min(virtual_size, raw_size):
            return raw_offset + rva - address
    sys.exit(f"no section holds address {rva:#x}")


if __name__ == "__main__":
    if sys.argv[1] == "--check":
        main(*sys.argv[2:], check=True)
    else:
        main(*sys.argv[1:])
