"""check_pdb.py DLL PDB SOURCE: Sonalith.pdb as a Windows debugger reads it.

LLVM's own readers stand in for the debugger: llvm-readobj reads the DLL's
debug directory, llvm-pdbutil the PDB. Fails unless the DLL names the PDB by
its bare file name and with its GUID and age; each of the seven exports is a
function of the PDB at the export's address, with source lines of
api/Exports.cpp there; and no source or module of the PDB is named under
SOURCE, the folder it was built from.
"""

import re
import subprocess
import sys
import uuid

EXPORTS = ("CloseTuningFile", "FreeBuffer", "GetBrandAndModel", "GetFormatVersion",
           "OpenTuningFile", "ParseSettings", "ParseTuningData")


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def main(dll, pdb, source):
    directory = run("llvm-readobj-14", "--coff-debug-directory", dll)
    name = re.search(r"PDBFileName: (\S+)", directory).group(1)
    if name != "Sonalith.pdb":
        sys.exit(f"the DLL names its PDB {name!r}")
    guid = bytes.fromhex(re.search(r"PDBGUID: \(([0-9A-F ]+)\)", directory).group(1))
    age = int(re.search(r"PDBAge: (\d+)", directory).group(1))
    summary = run("llvm-pdbutil-14", "dump", "-summary", pdb)
    pdb_guid = uuid.UUID(re.search(r"GUID: (\{[0-9A-F-]+\})", summary).group(1)).bytes_le
    pdb_age = int(re.search(r"Age: (\d+)", summary).group(1))
    if (pdb_guid, pdb_age) != (guid, age):
        sys.exit("the PDB is not the one the DLL was linked with (GUID or age differ)")

    # The exports' addresses, and the first section's, where the code is.
    exports = dict(re.findall(r"Name: (\w+)\s+RVA: (0x[0-9A-F]+)",
                              run("llvm-readobj-14", "--coff-exports", dll)))
    sections = run("llvm-readobj-14", "--sections", dll)
    text = int(re.search(r"Number: 1\s+Name: \.text.*?VirtualAddress: (0x[0-9A-F]+)",
                         sections, re.S).group(1), 16)

    symbols = run("llvm-pdbutil-14", "dump", "-symbols", pdb)
    # pdbutil prints a symbol's offset in decimal, a line block's in hex.
    functions = {name: int(offset) for name, offset in
                 re.findall(r"S_GPROC32 \[size = \d+\] `(\w+)`\s+parent = \d+, end = \d+, "
                            r"addr = 0001:(\d+)", symbols)}
    lines = run("llvm-pdbutil-14", "dump", "-l", "-modules", pdb)
    blocks = []
    current = None
    for line in lines.splitlines():
        named = re.match(r"^(\S.*) \(MD5: [0-9A-F]+\)$", line)
        if named:
            current = named.group(1)
            continue
        block = re.match(r"^\s+0001:([0-9A-F]+)-([0-9A-F]+), line/addr entries = \d+$", line)
        if block and current:
            blocks.append((current, int(block.group(1), 16), int(block.group(2), 16)))
    for export in EXPORTS:
        if export not in exports:
            sys.exit(f"the DLL does not export {export}")
        if export not in functions:
            sys.exit(f"the PDB has no function {export}")
        offset = functions[export]
        if text + offset != int(exports[export], 16):
            sys.exit(f"{export}: the PDB's address {text + offset:#x} is not the export's "
                     f"{exports[export]}")
        files = {name for name, start, end in blocks if start <= offset <= end}
        if not any(re.search(r"[\\/]api[\\/]Exports\.cpp$", name) for name in files):
            sys.exit(f"{export}: no source line of api/Exports.cpp at its address ({files})")
    named = "\n".join(name for name, _, _ in blocks) + lines
    for form in (source, source.replace("/", "\\")):
        for line in named.splitlines():
            # The linker's command line, which the PDB records, is no name.
            if form in line and "-lldmingw" not in line:
                sys.exit(f"the PDB names a place under {source}: {line.strip()}")
    print("Sonalith.pdb: the DLL's own; " + ", ".join(
        f"{export} at {exports[export]}" for export in EXPORTS) + ", each in api/Exports.cpp")


if __name__ == "__main__":
    main(*sys.argv[1:])
