"""The build backend of the sonalith package (PEP 517): a wheel of the
package's files as they are, with nothing to compile and nothing to fetch.
A copy of the shared library put into sonalith/ beforehand goes into the
wheel with the sources, where the package looks for it first."""

from __future__ import annotations

import base64
import hashlib
import io
import re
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


def _dist_info() -> str:
    return f"{NAME}-{_version()}.dist-info"


def _record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def _write_wheel(directory: str, files: Dict[str, bytes]) -> str:
    dist_info = _dist_info()
    files = dict(files)
    files[f"{dist_info}/METADATA"] = _metadata().encode()
    files[f"{dist_info}/WHEEL"] = (
        "Wheel-Version: 1.0\nGenerator: sonalith_backend\nRoot-Is-Purelib: true\n"
        "Tag: py3-none-any\n"
    ).encode()
    record = [_record_line(name, data) for name, data in files.items()]
    record.append(f"{dist_info}/RECORD,,")
    files[f"{dist_info}/RECORD"] = ("\n".join(record) + "\n").encode()
    wheel = f"{NAME}-{_version()}-py3-none-any.whl"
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
