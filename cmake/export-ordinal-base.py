#!/usr/bin/env python3
"""export-ordinal-base.py DLL: starts the DLL's export address table at ordinal 1.

LLVM 14's linker starts the table at ordinal 0 and leaves that slot empty when
a .def numbers the exports from 1. The exports keep their ordinals either way,
but the DLL a host meets should be the one a .def from 1 describes: base 1 and
exactly the seven entries. This drops the empty slot in place: the base
becomes 1, the table starts 4 bytes later and is one entry shorter, and each
name's index into it is one less. A DLL already based at 1 is left as it is.
"""
import struct
import sys


def main(path):
    with open(path, "rb") as f:
        image = bytearray(f.read())
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"{path}: not a PE image")
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    if struct.unpack_from("<H", image, optional)[0] != 0x20B:
        sys.exit(f"{path}: not a 64-bit image")
    export_rva = struct.unpack_from("<I", image, optional + 112)[0]
    table = optional + optional_size

    def offset(rva):
        for i in range(sections):
            size, address, raw_size, raw = struct.unpack_from("<IIII", image, table + 40 * i + 8)
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        sys.exit(f"{path}: RVA {rva:#x} is in no section")

    directory = offset(export_rva)
    base, functions, names, address_table, _, name_indexes = struct.unpack_from(
        "<IIIIII", image, directory + 16)
    if base != 0:
        return
    if functions == 0 or struct.unpack_from("<I", image, offset(address_table))[0] != 0:
        sys.exit(f"{path}: the export at ordinal 0 is not empty")
    indexes = offset(name_indexes)
    for i in range(names):
        index = struct.unpack_from("<H", image, indexes + 2 * i)[0]
        if index == 0:
            sys.exit(f"{path}: a name points at the empty ordinal 0")
        struct.pack_into("<H", image, indexes + 2 * i, index - 1)
    struct.pack_into("<III", image, directory + 16, 1, functions - 1, names)
    struct.pack_into("<I", image, directory + 28, address_table + 4)

    checksum_at = optional + 64
    if struct.unpack_from("<I", image, checksum_at)[0] != 0:
        struct.pack_into("<I", image, checksum_at, 0)
        total = 0
        padded = image + b"\0" * (len(image) % 2)
        for (word,) in struct.iter_unpack("<H", padded):
            total += word
            total = (total & 0xFFFF) + (total >> 16)
        struct.pack_into("<I", image, checksum_at, ((total & 0xFFFF) + len(image)) & 0xFFFFFFFF)

    with open(path, "r+b") as f:
        f.write(image)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: export-ordinal-base.py DLL")
    main(sys.argv[1])
