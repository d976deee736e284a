"""A small repository of tuning files for the CI-format and pre-commit tests:
a clean file, one with a warning lint can fix, one with an error, one with a
suppressed finding, one whose root is not device_data, and a hidden folder."""

import os

CLEAN = (
    "<device_data>\n"
    "  <xml_version value=\"2.1\"/>\n"
    "  <constant><rate fs_48000=\"48000\"/><low target=\"-6\"/></constant>\n"
    "  <setting><volume value=\"20\"/></setting>\n"
    "  <endpoint type=\"spk\" operating_mode=\"st\" brand=\"B\" model=\"M\">\n"
    "    <profile type=\"music\"><tuning-cp><bass preset=\"low\"/></tuning-cp></profile>\n"
    "  </endpoint>\n"
    "</device_data>\n"
)


def with_line(text, before, line):
    return CLEAN.replace(before, line + "\n  " + before, 1)


FIXABLE = CLEAN.replace('<bass preset="low"/>', '<bass preset="low" gain=3/>')
BROKEN_PRESET = CLEAN.replace('preset="low"', 'preset="lower"')
SUPPRESSED = with_line(CLEAN, "<endpoint",
                       "<!-- sonalith: ignore unknown-element; the team's index -->\n  <meta/>")
OTHER_ROOT = "<Project Sdk=\"Microsoft.NET.Sdk\">\n  <meta/>\n</Project>\n"

FILES = {
    "clean.xml": CLEAN,
    "fixable/unquoted.xml": FIXABLE,
    "errors/preset.xml": BROKEN_PRESET,
    "suppressed.xml": SUPPRESSED,
    "Build.xml": OTHER_ROOT,
    ".hidden/ignored.xml": BROKEN_PRESET,
}


def write(root, files=FILES):
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="") as out:
            out.write(text)


class Checks:
    """check(condition, what) says FAILED: what for each that fails;
    report(done) ends the test with its status."""

    def __init__(self):
        self.failures = []

    def __call__(self, condition, what):
        if not condition:
            self.failures.append(what)
            print("FAILED: " + what)

    def report(self, done):
        if self.failures:
            print("%d check(s) failed" % len(self.failures))
            return 1
        print(done)
        return 0
