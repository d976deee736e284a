"""The build backend of the sonalith package (PEP 517): a wheel of the
package's files as they are, with nothing to compile and nothing to fetch.
A copy of the shared library put into sonalith/ beforehand goes into the
wheel with the sources, where the package looks for it first, and the wheel
is then tagged for the library's platform (py3-none-win_amd64, or
py3-none-manylinux_2_NN_x86_64 from the versions of the C and C++ runtimes
the library needs); without one it is py3-none-any."""

from __future__ import annotations

import base64
import hashlib
import io
import re
import struct
import tarfile
import zipfile
from pathlib import Path
from typing import Dict, List, Optional

ROOT = Path(__file__).resolve().parent.parent
PACKAGE = ROOT / "sonalith"
NAME = "sonalith"
LIBRARIES = ("Sonalith.dll", "libsonalith.so.1", "libsonalith.1.dylib")


def _version() -> str:
    source = (PACKAGE / "__init__.py").read_text(encoding="utf-8")
    return re.search(r'^__version__ = "([^"]+)"$', source, re.MULTILINE).group(1)


def _metadata() -> str:
    return (
        "Metadata-Version: 2.1\n"
        f"Name: {NAME}\n"
        f"Version: {_version()}\n"
        "Summary: Reads XML audio tuning files through the Sonalith library (ctypes)\n"
        "Requires-Python: >=3.8\n"
    )


def _package_files() -> List[Path]:
    files = sorted(PACKAGE.glob("*.py")) + [PACKAGE / "py.typed"]
    return files + [PACKAGE / name for name in LIBRARIES if (PACKAGE / name).is_file()]


# The manylinux images' own runtimes, lowest first: a glibc, and the newest
# symbol versions of libstdc++ (GLIBCXX, CXXABI) and libgcc_s (GCC) that the
# system's GCC of that image gives (AlmaLinux 8 and 9, Ubuntu 22.04). A
# library that needs nothing newer than one of them runs where it does.
_MANYLINUX = (
    ((2, 28), {"GLIBCXX": (3, 4, 25), "CXXABI": (1, 3, 11), "GCC": (7, 0, 0)}),
    ((2, 34), {"GLIBCXX": (3, 4, 29), "CXXABI": (1, 3, 13), "GCC": (7, 0, 0)}),
    ((2, 35), {"GLIBCXX": (3, 4, 30), "CXXABI": (1, 3, 13), "GCC": (12, 0, 0)}),
)
_ELF_MACHINES = {62: "x86_64", 183: "aarch64"}


def _needed_versions(data: bytes) -> List[str]:
    """The symbol versions an ELF64 little-endian shared library needs
    (GLIBC_2.14, GLIBCXX_3.4.29, ...), read from its .gnu.version_r."""
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        raise ValueError("not a 64-bit little-endian ELF file")
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum = struct.unpack_from("<HH", data, 0x3A)
    sections = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * shentsize)
                for i in range(shnum)]
    names = []
    for section in sections:
        if section[1] != 0x6FFFFFFE:  # SHT_GNU_verneed
            continue
        strings = sections[section[6]][4]
        offset = section[4]
        for _ in range(section[7]):
            _, count, _, aux, following = struct.unpack_from("<HHIII", data, offset)
            entry = offset + aux
            for _ in range(count):
                _, _, _, name, step = struct.unpack_from("<IHHII", data, entry)
                names.append(data[strings + name:data.index(b"\0", strings + name)].decode())
                entry += step
            offset += following
    return names


def _manylinux_tag(data: bytes) -> str:
    machine = _ELF_MACHINES.get(struct.unpack_from("<H", data, 0x12)[0])
    if not machine:
        raise ValueError("the library is for a machine the wheel has no tag for")
    newest: Dict[str, tuple] = {}
    for version in _needed_versions(data):
        match = re.fullmatch(r"(GLIBC|GLIBCXX|CXXABI|GCC)_([0-9.]+)", version)
        if match:
            number = tuple(int(part) for part in match.group(2).split("."))
            newest[match.group(1)] = max(newest.get(match.group(1), ()), number)
    for glibc, runtime in _MANYLINUX:
        if newest.get("GLIBC", ()) <= glibc and all(
            newest.get(name, ()) <= limit for name, limit in runtime.items()
        ):
            return f"manylinux_{glibc[0]}_{glibc[1]}_{machine}"
    raise ValueError(f"the library needs runtimes newer than any manylinux tag here: {newest}")


def _platform_tag() -> str:
    """The wheel's platform: that of the library in the package, if any."""
    libraries = [PACKAGE / name for name in LIBRARIES if (PACKAGE / name).is_file()]
    if not libraries:
        return "any"
    if len(libraries) > 1:
        raise ValueError("a wheel holds the library of one platform: " + ", ".join(
            path.name for path in libraries))
    data = libraries[0].read_bytes()
    if libraries[0].name == "Sonalith.dll":
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0" or struct.unpack_from("<H", data, pe + 4)[0] != 0x8664:
            raise ValueError("Sonalith.dll is not a 64-bit x86 DLL")
        return "win_amd64"
    if libraries[0].name == "libsonalith.so.1":
        return _manylinux_tag(data)
    raise ValueError(f"no wheel tag for {libraries[0].name}")


def _dist_info() -> str:
    return f"{NAME}-{_version()}.dist-info"


def _record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def _write_wheel(directory: str, files: Dict[str, bytes]) -> str:
    dist_info = _dist_info()
    files = dict(files)
    files[f"{dist_info}/METADATA"] = _metadata().encode()
    platform = _platform_tag()
    files[f"{dist_info}/WHEEL"] = (
        "Wheel-Version: 1.0\nGenerator: sonalith_backend\n"
        f"Root-Is-Purelib: {'true' if platform == 'any' else 'false'}\n"
        f"Tag: py3-none-{platform}\n"
    ).encode()
    record = [_record_line(name, data) for name, data in files.items()]
    record.append(f"{dist_info}/RECORD,,")
    files[f"{dist_info}/RECORD"] = ("\n".join(record) + "\n").encode()
    wheel = f"{NAME}-{_version()}-py3-none-{platform}.whl"
    with zipfile.ZipFile(Path(directory) / wheel, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in files.items():
            archive.writestr(name, data)
    return wheel


def get_requires_for_build_wheel(config_settings: Optional[dict] = None) -> List[str]:
    return []


get_requires_for_build_sdist = get_requires_for_build_wheel
get_requires_for_build_editable = get_requires_for_build_wheel


def prepare_metadata_for_build_wheel(
    metadata_directory: str, config_settings: Optional[dict] = None
) -> str:
    target = Path(metadata_directory) / _dist_info()
    target.mkdir(parents=True, exist_ok=True)
    (target / "METADATA").write_text(_metadata(), encoding="utf-8")
    return target.name


def build_wheel(
    wheel_directory: str,
    config_settings: Optional[dict] = None,
    metadata_directory: Optional[str] = None,
) -> str:
    return _write_wheel(
        wheel_directory, {f"{NAME}/{path.name}": path.read_bytes() for path in _package_files()}
    )


def build_editable(
    wheel_directory: str,
    config_settings: Optional[dict] = None,
    metadata_directory: Optional[str] = None,
) -> str:
    # A path file that puts this source directory on sys.path.
    return _write_wheel(wheel_directory, {f"{NAME}.pth": f"{ROOT}\n".encode()})


def build_sdist(sdist_directory: str, config_settings: Optional[dict] = None) -> str:
    base = f"{NAME}-{_version()}"
    sdist = f"{base}.tar.gz"
    sources = ["pyproject.toml", "build_backend/sonalith_backend.py"]
    sources += [str(path.relative_to(ROOT)) for path in _package_files()]
    with tarfile.open(Path(sdist_directory) / sdist, "w:gz") as archive:
        for source in sources:
            archive.add(ROOT / source, arcname=f"{base}/{source}")
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        data = _metadata().encode()
        info.size = len(data)
        archive.addfile(info, io.BytesIO(data))
    return sdist
