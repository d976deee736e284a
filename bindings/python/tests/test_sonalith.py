"""The Python package against the shared library that SONALITH_LIBRARY names
(the stage that runs these tests points it at the fresh build)."""

from __future__ import annotations

import re
import threading
from pathlib import Path

import pytest

import sonalith
from sonalith import _native

ROOT = Path(__file__).resolve().parents[3]
EXAMPLE = ROOT / "examples" / "tuning.xml"

MUSIC = (
    "frequency=48000\r\n\r\n[tuning-cp] :\r\nloudness=-23\r\nlimiter=-1.0\r\n"
    "eq_low=[freq:80][gain:4][q:0.7]\r\neq_high=[freq:9000][gain:1.5][q:0.9]\r\n\r\n"
    "[tuning-vlldp] :\r\nvirtualizer=wide\r\ncrossover=120"
)


def write(directory: Path, name: str, content: bytes) -> Path:
    path = directory / name
    path.write_bytes(content)
    return path


def test_version_is_the_headers() -> None:
    header = (ROOT / "include" / "sonalith.h").read_text()
    assert re.search(r'#define SONALITH_VERSION_STRING "([^"]*)"', header).group(1) == (
        sonalith.__version__
    )


def test_settings_and_tuning_of_the_example() -> None:
    with sonalith.open(EXAMPLE) as tuning_file:
        assert tuning_file.settings() == (
            "default_profile=music\r\nauto_volume=on\r\nstandby_minutes=20\r\nremote_learning=off"
        )
        assert tuning_file.settings_dict() == {
            "default_profile": "music",
            "auto_volume": "on",
            "standby_minutes": "20",
            "remote_learning": "off",
        }
        assert tuning_file.tuning("speaker", "", "", "", "music") == MUSIC
        assert tuning_file.tuning("speaker", "stereo", "Tarnwick", "TW-410", "music") == MUSIC
        parsed = tuning_file.parsed_tuning("speaker", "", "", "", "music")
        assert parsed.text == MUSIC
        assert parsed.frequency == "48000"
        assert parsed.blocks == {
            "tuning-cp": [
                ("loudness", "-23"),
                ("limiter", "-1.0"),
                ("eq_low", "[freq:80][gain:4][q:0.7]"),
                ("eq_high", "[freq:9000][gain:1.5][q:0.9]"),
            ],
            "tuning-vlldp": [("virtualizer", "wide"), ("crossover", "120")],
        }


@pytest.mark.parametrize(
    "criteria",
    [
        ("headphone", "", "", "", "movie"),  # no such profile
        ("speaker", "mono", "", "", "music"),  # no such operating mode
        ("Speaker", "", "", "", "music"),  # comparisons are exact
    ],
)
def test_no_fit_gives_none(criteria) -> None:
    with sonalith.open(EXAMPLE) as tuning_file:
        assert tuning_file.tuning(*criteria) is None
        assert tuning_file.parsed_tuning(*criteria) is None


def test_other_root_gives_none(tmp_path: Path) -> None:
    path = write(tmp_path, "other.xml", b'<other><xml_version value="1"/></other>')
    with sonalith.open(path) as tuning_file:
        assert tuning_file.settings() is None
        assert tuning_file.settings_dict() is None
        assert tuning_file.tuning("speaker", "", "", "", "music") is None
    assert sonalith.format_version(path) is None
    assert sonalith.brand_and_model(path) == (None, None)


def test_empty_settings_are_empty_text(tmp_path: Path) -> None:
    with sonalith.open(write(tmp_path, "empty.xml", b"<device_data/>")) as tuning_file:
        assert tuning_file.settings() == ""
        assert tuning_file.settings_dict() == {}


@pytest.mark.parametrize("name", ["missing.xml", "."])
def test_open_failure_raises(tmp_path: Path, name: str) -> None:
    with pytest.raises(sonalith.OpenError, match="cannot open or parse"):
        sonalith.open(tmp_path / name)
    with pytest.raises(sonalith.OpenError):
        sonalith.open(write(tmp_path, "cut.xml", b"<device_data><setting>"))


def test_bytes_that_are_not_utf8_come_back_whole(tmp_path: Path) -> None:
    value = b"caf\xe9 \xff\xfe \xc3\xa9"
    path = write(tmp_path, "latin.xml", b'<device_data><setting><name value="' + value + b'"/></setting></device_data>')
    with sonalith.open(path) as tuning_file:
        text = tuning_file.settings()
    assert text.encode("utf-8", "surrogateescape") == b"name=" + value
    assert "\u00e9" in text  # the valid sequence is decoded


def test_paths_as_str_bytes_pathlike_and_unicode(tmp_path: Path) -> None:
    directory = tmp_path / "Tön \u00e9t\u00e9"
    directory.mkdir()
    path = directory / "tuning.xml"
    path.write_bytes(EXAMPLE.read_bytes())
    for given in (path, str(path), bytes(path)):
        assert sonalith.format_version(given) == "2.1"
        with sonalith.open(given) as tuning_file:
            assert tuning_file.tuning("speaker", "", "", "", "music") == MUSIC
    with pytest.raises(ValueError):
        sonalith.open(str(path) + "\0x")


@pytest.mark.parametrize(
    "attributes, version, brand, model",
    [
        ('value="3.0"', "3.0", "B", "M"),
        ('value=""', "", "B", "M"),  # empty, not too long
        ("", None, "B", "M"),  # no value: the buffer is untouched
        ('value="' + "v" * 5000 + '"', "v" * 5000, "B", "M"),  # grows the buffer
    ],
)
def test_header_queries(tmp_path: Path, attributes: str, version, brand, model) -> None:
    path = write(
        tmp_path,
        "header.xml",
        f'<device_data><xml_version {attributes}/><endpoint brand="{brand}" model="{model}"/></device_data>'.encode(),
    )
    assert sonalith.format_version(path) == version
    assert sonalith.brand_and_model(path) == (brand, model)


def test_brand_and_model_each_grow_or_stay_absent(tmp_path: Path) -> None:
    long_brand = "b" * 300
    path = write(tmp_path, "one.xml", f'<device_data><endpoint brand="{long_brand}"/></device_data>'.encode())
    assert sonalith.brand_and_model(path) == (long_brand, None)
    path = write(tmp_path, "two.xml", b'<device_data><endpoint brand="" model="x"/></device_data>')
    assert sonalith.brand_and_model(path) == ("", "x")
    assert sonalith.brand_and_model(tmp_path / "missing.xml") == (None, None)
    assert sonalith.format_version(tmp_path / "missing.xml") is None


def test_closed_once() -> None:
    tuning_file = sonalith.open(EXAMPLE)
    assert not tuning_file.closed
    tuning_file.close()
    assert tuning_file.closed
    with pytest.raises(sonalith.ClosedError, match="closed already"):
        tuning_file.close()
    with pytest.raises(sonalith.ClosedError):
        tuning_file.settings()
    with pytest.raises(sonalith.ClosedError):
        tuning_file.tuning("speaker", "", "", "", "music")
    with sonalith.open(EXAMPLE) as tuning_file:
        pass
    assert tuning_file.closed
    with pytest.raises(sonalith.ClosedError):
        tuning_file.settings_dict()


def test_threads_render_at_once_and_close_waits_for_them() -> None:
    tuning_file = sonalith.open(EXAMPLE)
    started = threading.Barrier(9)
    outcomes = []
    lock = threading.Lock()

    def render() -> None:
        started.wait()
        for _ in range(300):
            try:
                text = tuning_file.tuning("speaker", "", "", "", "music")
            except sonalith.ClosedError:
                text = "closed"
            with lock:
                outcomes.append(text)

    threads = [threading.Thread(target=render) for _ in range(8)]
    for thread in threads:
        thread.start()
    started.wait()
    tuning_file.close()
    for thread in threads:
        thread.join()
    assert len(outcomes) == 8 * 300
    assert set(outcomes) <= {MUSIC, "closed"}
    # Once closed, every later call of a thread says so.
    with pytest.raises(sonalith.ClosedError):
        tuning_file.settings()


@pytest.mark.parametrize(
    "text, message",
    [("loudness=1", "starts with its frequency"), ("frequency=1\r\nstray=2", "in no block")],
)
def test_parse_tuning_text_refuses_other_texts(text: str, message: str) -> None:
    with pytest.raises(ValueError, match=message):
        sonalith.parse_tuning_text(text)


def test_library_lookup_names_where_it_looked(tmp_path: Path) -> None:
    with pytest.raises(sonalith.LibraryNotFoundError) as raised:
        _native.find_library(
            tmp_path, {"SONALITH_LIBRARY": str(tmp_path / "nowhere.so")}, "libnosuchsonalith.so.1"
        )
    message = str(raised.value)
    assert str(tmp_path / "libnosuchsonalith.so.1") in message
    assert "SONALITH_LIBRARY=" + str(tmp_path / "nowhere.so") in message
    assert "the system's loader, as libnosuchsonalith.so.1" in message


def test_library_beside_the_package_comes_first(tmp_path: Path) -> None:
    loaded = sonalith._native.library()
    beside = tmp_path / "libcopy.so.1"
    beside.write_bytes(Path(loaded._name).read_bytes())
    found = _native.find_library(tmp_path, {"SONALITH_LIBRARY": "/nonexistent"}, "libcopy.so.1")
    assert found._name == str(beside)
    assert found.ParseSettings.restype is not None


@pytest.mark.parametrize(
    "platform, name",
    [("win32", "Sonalith.dll"), ("linux", "libsonalith.so.1"), ("darwin", "libsonalith.1.dylib")],
)
def test_library_name_per_platform(platform: str, name: str) -> None:
    assert _native.library_name(platform) == name
