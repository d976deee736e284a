"""Python access to Sonalith, the library that reads XML audio tuning files
and hands their contents to a host program as text.

    import sonalith

    with sonalith.open("tuning.xml") as tuning_file:
        print(tuning_file.settings())
        print(tuning_file.tuning("speaker", "", "", "", "music"))
    print(sonalith.format_version("tuning.xml"))

The texts are the library's bytes decoded as UTF-8 with ``surrogateescape``:
``text.encode("utf-8", "surrogateescape")`` gives them back exactly, whatever
the file holds. Lines are separated by CR LF, and no line break follows the
last one. Paths are ``str``, ``bytes`` or ``os.PathLike``; a ``str`` path is
passed to the library as UTF-8.

The shared library is found beside this package, then at the path in the
environment variable ``SONALITH_LIBRARY``, then by the system's loader
(``Sonalith.dll`` on Windows, ``libsonalith.so.1`` on Linux).
"""

from __future__ import annotations

import ctypes
import os
import threading
from dataclasses import dataclass
from typing import Dict, List, Optional, Tuple, Union

from ._native import LibraryNotFoundError, library

__version__ = "1.0.0"

__all__ = [
    "ClosedError",
    "LibraryNotFoundError",
    "OpenError",
    "SonalithError",
    "Tuning",
    "TuningFile",
    "brand_and_model",
    "format_version",
    "open",
    "parse_settings_text",
    "parse_tuning_text",
]

PathType = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

# The first size of the buffers of the header queries; a value that does not
# fit comes back empty, and the query is asked again with a larger buffer.
_FIRST_BUFFER_SIZE = 256
_MAX_BUFFER_SIZE = 2**31 - 1


class SonalithError(Exception):
    """The base of the errors this package raises."""


class OpenError(SonalithError):
    """OpenTuningFile gave no handle: the file is missing, not a regular file,
    unreadable, or not well-formed enough to read. The library does not say
    which."""

    def __init__(self, path: PathType) -> None:
        super().__init__(f"cannot open or parse the tuning file {os.fspath(path)!r}")
        self.path = path


class ClosedError(SonalithError):
    """A TuningFile was used, or closed, after it was closed."""


def _encode_path(path: PathType) -> bytes:
    path = os.fspath(path)
    if isinstance(path, str):
        path = path.encode("utf-8", "surrogateescape")
    if b"\0" in path:
        raise ValueError("a path cannot hold a NUL character")
    return path


def _encode_criterion(value: str) -> bytes:
    if not isinstance(value, str):
        raise TypeError(f"a criterion is a str, not {type(value).__name__}")
    encoded = value.encode("utf-8", "surrogateescape")
    if b"\0" in encoded:
        raise ValueError("a criterion cannot hold a NUL character")
    return encoded


def _decode(data: bytes) -> str:
    return data.decode("utf-8", "surrogateescape")


def _take_text(pointer: "ctypes._Pointer[ctypes.c_char]") -> Optional[str]:
    """The text a renderer returned, released with FreeBuffer; None for null."""
    if not pointer:
        return None
    try:
        return _decode(ctypes.string_at(pointer))
    finally:
        library().FreeBuffer(pointer)


def _entry(line: str) -> Tuple[str, str]:
    name, _, value = line.partition("=")
    return name, value


def parse_settings_text(text: str) -> Dict[str, str]:
    """The entries of a settings text, name to value, in the text's order. A
    later entry of a name replaces an earlier one; the text keeps both."""
    return dict(_entry(line) for line in text.split("\r\n") if line)


@dataclass(frozen=True)
class Tuning:
    """A tuning text taken apart: its ``frequency`` line's value, and each
    block (``tuning-cp``, ``tuning-vlldp``) as its entries ``(name, value)``
    in order. A composite entry's value stays as the text gives it, e.g.
    ``[freq:80][gain:4][q:0.7]``. A value that holds CR LF breaks the text's
    lines, and so its parsed form: ``text`` is the whole."""

    text: str
    frequency: str
    blocks: Dict[str, List[Tuple[str, str]]]


def parse_tuning_text(text: str) -> Tuning:
    """Takes a text of ParseTuningData apart: "frequency=F", then blocks, each
    an empty line, a header "[NAME] :" and its entries."""
    lines = text.split("\r\n")
    name, frequency = _entry(lines[0])
    if name != "frequency":
        raise ValueError(f"a tuning text starts with its frequency, not {lines[0]!r}")
    blocks: Dict[str, List[Tuple[str, str]]] = {}
    current: Optional[List[Tuple[str, str]]] = None
    for index, line in enumerate(lines[1:], start=1):
        if line == "":
            current = None
        elif current is None and lines[index - 1] == "" and line.startswith("[") and line.endswith("] :"):
            current = blocks.setdefault(line[1:-3], [])
        elif current is not None:
            current.append(_entry(line))
        else:
            raise ValueError(f"line {index + 1} of the tuning text is in no block: {line!r}")
    return Tuning(text=text, frequency=frequency, blocks=blocks)


class TuningFile:
    """An open tuning file: the handle of OpenTuningFile. Use it in ``with``,
    or call close(); closing twice, or any call after close(), raises
    ClosedError. Threads may call settings() and tuning() on one TuningFile
    at once, as the library allows; close() waits until the calls that have
    begun are done, and no call begins after it."""

    def __init__(self, path: PathType) -> None:
        handle = library().OpenTuningFile(_encode_path(path))
        if not handle:
            raise OpenError(path)
        self._handle: Optional[int] = handle
        self._calls = 0
        self._state = threading.Condition()
        self.path = path

    def __enter__(self) -> "TuningFile":
        return self

    def __exit__(self, *exception: object) -> None:
        if not self.closed:
            self.close()

    def __del__(self) -> None:
        # A file that was never closed is released when it is collected.
        if getattr(self, "_handle", None):
            try:
                self.close()
            except Exception:  # at interpreter exit the library may be gone
                pass

    @property
    def closed(self) -> bool:
        with self._state:
            return self._handle is None

    def close(self) -> None:
        """Releases the handle (CloseTuningFile) once the calls in progress
        are done. Raises ClosedError when it was closed already."""
        with self._state:
            if self._handle is None:
                raise ClosedError(f"the tuning file {self.path!r} is closed already")
            handle, self._handle = self._handle, None
            while self._calls:
                self._state.wait()
        library().CloseTuningFile(handle)

    def _begin(self) -> int:
        with self._state:
            if self._handle is None:
                raise ClosedError(f"the tuning file {self.path!r} is closed")
            self._calls += 1
            return self._handle

    def _end(self) -> None:
        with self._state:
            self._calls -= 1
            if not self._calls:
                self._state.notify_all()

    def settings(self) -> Optional[str]:
        """The settings as text (ParseSettings): "name=value" lines; the empty
        text when the file has none; None when the root is not device_data."""
        handle = self._begin()
        try:
            return _take_text(library().ParseSettings(handle))
        finally:
            self._end()

    def settings_dict(self) -> Optional[Dict[str, str]]:
        """settings() as a dict, name to value; None where settings() is."""
        text = self.settings()
        return None if text is None else parse_settings_text(text)

    def tuning(
        self, endpoint_type: str, operating_mode: str, brand: str, model: str, profile: str
    ) -> Optional[str]:
        """The tuning text of the first endpoint and profile that fit
        (ParseTuningData): an empty operating mode, brand or model fits any.
        None when nothing fits, the file has no frequency, or a preset names
        a missing constant."""
        criteria = [
            _encode_criterion(value)
            for value in (endpoint_type, operating_mode, brand, model, profile)
        ]
        handle = self._begin()
        try:
            return _take_text(library().ParseTuningData(handle, *criteria))
        finally:
            self._end()

    def parsed_tuning(
        self, endpoint_type: str, operating_mode: str, brand: str, model: str, profile: str
    ) -> Optional[Tuning]:
        """tuning() taken apart by parse_tuning_text; None where tuning() is."""
        text = self.tuning(endpoint_type, operating_mode, brand, model, profile)
        return None if text is None else parse_tuning_text(text)


def open(path: PathType) -> TuningFile:  # noqa: A001 - the library's own verb
    """Opens and parses a tuning file (OpenTuningFile); raises OpenError."""
    return TuningFile(path)


def _file_size(path: bytes) -> int:
    try:
        return os.stat(path).st_size
    except OSError:
        return 0


def _query(path: PathType, count: int, ask) -> List[Optional[str]]:
    """Runs a header query with COUNT host buffers until each value fits.
    A buffer that the call leaves untouched gives None. An empty result is an
    empty value or one too long for the buffer: it is asked again once with a
    buffer larger than the file, which any value of the file fits."""
    encoded = _encode_path(path)
    sizes = [_FIRST_BUFFER_SIZE] * count
    values: List[Optional[str]] = [None] * count
    pending = list(range(count))
    while pending:
        buffers = [ctypes.create_string_buffer(size) for size in sizes]
        for buffer in buffers:
            # No NUL anywhere: a written value always ends in one.
            ctypes.memset(buffer, 1, len(buffer))
        ask(encoded, buffers)
        retry = []
        for index in pending:
            raw = buffers[index].raw
            if b"\0" not in raw:
                values[index] = None
            elif raw[0] or sizes[index] == _MAX_BUFFER_SIZE:
                values[index] = _decode(buffers[index].value)
            elif sizes[index] > _file_size(encoded):
                values[index] = ""
            else:
                sizes[index] = min(_file_size(encoded) + 1, _MAX_BUFFER_SIZE)
                retry.append(index)
        pending = retry
    return values


def format_version(path: PathType) -> Optional[str]:
    """The format version (GetFormatVersion): the value of the root's first
    xml_version. None when the file does not open, its root is not
    device_data, or it has no such value."""

    def ask(encoded: bytes, buffers: List[ctypes.Array]) -> None:
        library().GetFormatVersion(encoded, buffers[0], len(buffers[0]))

    return _query(path, 1, ask)[0]


def brand_and_model(path: PathType) -> Tuple[Optional[str], Optional[str]]:
    """The first endpoint's brand and model (GetBrandAndModel); each None when
    the file does not open, its root is not device_data, it has no endpoint,
    or the endpoint lacks that attribute."""

    def ask(encoded: bytes, buffers: List[ctypes.Array]) -> None:
        brand, model = buffers
        library().GetBrandAndModel(encoded, brand, len(brand), model, len(model))

    brand, model = _query(path, 2, ask)
    return brand, model
