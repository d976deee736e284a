"""The shared library and the C declarations of its seven functions.

The library is looked for, in this order: beside this package (a copy of
``Sonalith.dll`` or ``libsonalith.so.1`` in the package's directory), at the
path that the environment variable ``SONALITH_LIBRARY`` names, and by the
system's loader under the platform's name. It is loaded once, at first use.
"""

from __future__ import annotations

import ctypes
import os
import sys
import threading
from pathlib import Path
from typing import Mapping, Optional

ENVIRONMENT_VARIABLE = "SONALITH_LIBRARY"


class LibraryNotFoundError(OSError):
    """No copy of the shared library could be loaded; the message says where
    it was looked for, and why each place failed."""


def library_name(platform: str = sys.platform) -> str:
    """The shared library's file name on a platform: the DLL's name on
    Windows, the name with the ABI's major version elsewhere."""
    if platform.startswith("win") or platform == "cygwin":
        return "Sonalith.dll"
    if platform == "darwin":
        return "libsonalith.1.dylib"
    return "libsonalith.so.1"


def _declare(library: ctypes.CDLL) -> ctypes.CDLL:
    # The texts are declared as POINTER(c_char), not c_char_p: ctypes would turn
    # a c_char_p result into a bytes object and drop the pointer that FreeBuffer
    # must receive.
    text = ctypes.POINTER(ctypes.c_char)
    handle = ctypes.c_void_p
    string = ctypes.c_char_p
    size = ctypes.c_int32
    signatures = {
        "OpenTuningFile": (handle, [string]),
        "CloseTuningFile": (None, [handle]),
        "FreeBuffer": (None, [text]),
        "GetFormatVersion": (None, [string, text, size]),
        "GetBrandAndModel": (None, [string, text, size, text, size]),
        "ParseSettings": (text, [handle]),
        "ParseTuningData": (text, [handle, string, string, string, string, string]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    return library


def find_library(
    package_directory: Path,
    environment: Mapping[str, str],
    name: Optional[str] = None,
) -> ctypes.CDLL:
    """Loads the library from the first place where it loads: beside the
    package, then ``SONALITH_LIBRARY``, then the system's loader. Raises
    LibraryNotFoundError naming every place tried."""
    name = name or library_name()
    tried = []
    candidates = []
    beside = package_directory / name
    if beside.exists():
        candidates.append((str(beside), f"beside the package: {beside}"))
    else:
        tried.append(f"beside the package: {beside} (no such file)")
    configured = environment.get(ENVIRONMENT_VARIABLE)
    if configured:
        candidates.append((configured, f"{ENVIRONMENT_VARIABLE}={configured}"))
    else:
        tried.append(f"{ENVIRONMENT_VARIABLE} (not set)")
    candidates.append((name, f"the system's loader, as {name}"))
    for path, place in candidates:
        try:
            return _declare(ctypes.CDLL(path))
        except OSError as error:
            tried.append(f"{place} ({error})")
    raise LibraryNotFoundError(
        "the Sonalith library was not found; looked "
        + "; ".join(tried)
        + ". Copy it beside the package or set "
        + ENVIRONMENT_VARIABLE
        + " to its path."
    )


_library: Optional[ctypes.CDLL] = None
_lock = threading.Lock()


def library() -> ctypes.CDLL:
    """The loaded library, loaded on first use."""
    global _library
    with _lock:
        if _library is None:
            _library = find_library(Path(__file__).resolve().parent, os.environ)
        return _library
