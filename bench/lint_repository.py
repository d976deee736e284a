#!/usr/bin/env python3
"""One `sonalith lint` over a generated repository of tuning files, beside
`xargs -P` running one lint per file on the same cores.

    bench/lint_repository.py TOOL [FILES] [MEGABYTES] [--keep DIR]

The repository (default 500 files, 128 MB in all, sizes spread evenly on a
log scale from 2 KB to 2 MB, a fixed seed) holds twelve hazards in twelve
files, a project file of another root, and a hidden folder. Each figure is the
least of five runs; both ways must print the same findings."""

import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

HAZARDS = [
    ('<bass preset="low"/>', '<bass preset="lower"/>'),       # missing-constant
    ('<eq value="1"/>', '<eq value=1/>'),                     # unquoted-attribute
    ('<v value="2"/>', '<v value=" 2"/>'),                    # white-space-around-value
    ('<volume value="20"/>', '<volume valu="20"/>'),          # setting-without-value
]


def tuning_file(size, rng, hazard=None):
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n<device_data>\n'
            '  <xml_version value="2.1"/>\n'
            '  <constant>\n    <rate fs_48000="48000"/>\n    <low target="-6"/>\n'
            '  </constant>\n  <setting>\n    <volume value="20"/>\n  </setting>\n')
    parts = [head]
    length = len(head)
    endpoint = 0
    while length < size:
        endpoint += 1
        profile = ('    <profile type="music">\n      <tuning-cp>\n'
                   '        <bass preset="low"/>\n        <eq value="1"/>\n' +
                   "".join('        <g%d value="%d"/>\n' % (band, rng.randrange(-12, 13))
                           for band in range(31)) +
                   '      </tuning-cp>\n      <tuning-vlldp>\n        <v value="2"/>\n'
                   '      </tuning-vlldp>\n    </profile>\n')
        text = ('  <endpoint type="speaker" operating_mode="stereo" brand="B" model="M%d">\n'
                % endpoint + profile + '  </endpoint>\n')
        parts.append(text)
        length += len(text)
    parts.append("</device_data>\n")
    text = "".join(parts)
    if hazard:
        old, new = hazard
        at = text.find(old, rng.randrange(len(text) // 2))
        if at < 0:
            at = text.find(old)
        text = text[:at] + new + text[at + len(old):]
    return text


def generate(root, files, megabytes, seed=7):
    rng = random.Random(seed)
    low, high = math.log(2 * 1024), math.log(2 * 1024 * 1024)
    sizes = [math.exp(low + (high - low) * i / (files - 1)) for i in range(files)]
    scale = megabytes * 1024 * 1024 / sum(sizes)
    sizes = [max(2048, int(s * scale)) for s in sizes]
    rng.shuffle(sizes)
    hazardous = set(rng.sample(range(files), 12))
    total = 0
    for i, size in enumerate(sizes):
        hazard = HAZARDS[i % len(HAZARDS)] if i in hazardous else None
        folder = os.path.join(root, "tunings", "set%02d" % (i % 20))
        os.makedirs(folder, exist_ok=True)
        text = tuning_file(size, rng, hazard)
        with open(os.path.join(folder, "device%03d.xml" % i), "w", newline="") as f:
            f.write(text)
        total += len(text)
    os.makedirs(os.path.join(root, ".git"), exist_ok=True)
    with open(os.path.join(root, ".git", "stale.xml"), "w") as f:
        f.write("<device_data>")
    with open(os.path.join(root, "tunings", "Build.csproj.xml"), "w") as f:
        f.write("<Project><meta/></Project>\n")
    return total


def least(command, cwd, runs=5):
    best = None
    out = None
    for _ in range(runs):
        start = time.perf_counter()
        run = subprocess.run(command, cwd=cwd, shell=isinstance(command, str),
                             capture_output=True, text=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
        out = run.stdout
    return best, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("files", nargs="?", type=int, default=500)
    parser.add_argument("megabytes", nargs="?", type=float, default=128)
    parser.add_argument("--keep")
    args = parser.parse_args()
    tool = os.path.abspath(args.tool)
    cores = len(os.sched_getaffinity(0))
    scratch = args.keep or tempfile.mkdtemp(prefix="sonalith-repository-")
    try:
        if not os.path.isdir(os.path.join(scratch, "tunings")):
            total = generate(scratch, args.files, args.megabytes)
        else:
            total = sum(os.path.getsize(os.path.join(d, f))
                        for d, _, fs in os.walk(os.path.join(scratch, "tunings")) for f in fs)
        print("repository: %d files, %.1f MB, on %d cores" % (args.files, total / 2**20, cores))
        one, one_out = least([tool, "lint", "tunings"], scratch)
        summary = one_out.strip().splitlines()[-1]
        findings = sorted(one_out.strip().splitlines()[:-1])
        print("sonalith lint tunings: %.3f s  (%s)" % (one, summary))
        for per in (1, 8):
            command = ("find tunings -name '*.xml' -print0 | sort -z | xargs -0 -P %d -n %d %s "
                       "lint --quiet --skip-non-tuning" % (cores, per, tool))
            seconds, out = least(command, scratch)
            same = sorted(out.strip().splitlines()) == findings
            print("xargs -P %d -n %d: %.3f s  (%s findings)"
                  % (cores, per, seconds, "the same" if same else "OTHER"))
            if not same:
                return 1
    finally:
        if not args.keep:
            shutil.rmtree(scratch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
