#!/usr/bin/env python3
"""lint's CI formats read by real readers: SARIF 2.1.0 by Microsoft's SARIF
validator (--validator, @microsoft/sarif-multitool-linux from npm), JUnit by
junitparser, GitLab code quality against the fields GitLab's documentation
requires (jsonschema), GitHub annotations by the escaping of GitHub's workflow
commands; each holds the same findings as --format json.

    lint_formats_test.py --tool sonalith [--validator sarif-multitool-linux]

Without --validator the SARIF part is left out; a reader that is not
installed says so ("SKIPPED: ...") and its part is left out."""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import workbench_repository  # noqa: E402

check = workbench_repository.Checks()


def lint(tool, root, *options):
    run = subprocess.run([tool, "lint", *options, "."], cwd=root, capture_output=True)
    return run.returncode, run.stdout.decode("utf-8"), run.stderr.decode("utf-8")


def expected_findings(tool, root):
    status, out, _ = lint(tool, root, "--format", "json")
    check(status == 1, "lint exits 1 on the repository (json: %d)" % status)
    return json.loads(out)["findings"]


def test_sarif(tool, root, validator, findings):
    status, out, _ = lint(tool, root, "--format", "sarif")
    check(status == 1, "sarif: exit status 1, not %d" % status)
    path = os.path.join(root, "..", "lint.sarif")
    with open(path, "w", encoding="utf-8") as f:
        f.write(out)
    log = os.path.join(root, "..", "validation.sarif")
    run = subprocess.run([validator, "validate", path, "-o", log, "--log", "ForceOverwrite"],
                         capture_output=True, text=True)
    check(run.returncode == 0, "the validator ran: " + run.stdout + run.stderr)
    with open(log, encoding="utf-8") as f:
        results = json.load(f)["runs"][0].get("results", [])
    # The one advice left: the tool has no web page to give as informationUri.
    complaints = [r for r in results if r["ruleId"] != "SARIF2005"]
    for r in complaints:
        print("validator: %s %s" % (r["ruleId"], json.dumps(r["message"])))
    check(not complaints, "the SARIF validator accepts lint's SARIF")

    document = json.loads(out)
    run_ = document["runs"][0]
    rules = [r["id"] for r in run_["tool"]["driver"]["rules"]]
    reported = [r for r in run_["results"] if not r.get("suppressions")]
    suppressed = [r for r in run_["results"] if r.get("suppressions")]
    check([(r["ruleId"], r["locations"][0]["physicalLocation"]["region"]["startLine"])
           for r in reported] == [(f["code"], f["line"]) for f in findings],
          "sarif: a result per finding, at its line")
    check(all(rules[r["ruleIndex"]] == r["ruleId"] for r in run_["results"]),
          "sarif: ruleIndex names the rule")
    check(len(suppressed) == 1 and suppressed[0]["ruleId"] == "unknown-element"
          and suppressed[0]["suppressions"][0] == {"kind": "inSource",
                                                   "justification": "the team's index"},
          "sarif: the suppressed finding, with its justification")
    fixed = [r for r in reported if r.get("fixes")]
    check(len(fixed) == 1 and fixed[0]["ruleId"] == "unquoted-attribute",
          "sarif: the fix of the unquoted value")
    # The fix's replacements, made on the file's bytes, quote the value.
    fix = fixed[0]["fixes"][0]["artifactChanges"][0]
    with open(os.path.join(root, fix["artifactLocation"]["uri"]), "rb") as f:
        data = f.read()
    for replacement in sorted(fix["replacements"], key=lambda r: -r["deletedRegion"]["byteOffset"]):
        at = replacement["deletedRegion"]["byteOffset"]
        length = replacement["deletedRegion"]["byteLength"]
        inserted = replacement.get("insertedContent", {}).get("text", "").encode("utf-8")
        data = data[:at] + inserted + data[at + length:]
    check(b'<bass preset="low" gain="3"/>' in data, "sarif: the fix's bytes quote the value")


def test_github(tool, root, findings):
    status, out, _ = lint(tool, root, "--format", "github")
    check(status == 1, "github: exit status 1")
    lines = out.splitlines()
    command = re.compile(r"^::(error|warning|notice) ([^:]*)::(.*)$")

    def unescape(text):
        return text.replace("%0D", "\r").replace("%0A", "\n").replace("%3A", ":") \
                   .replace("%2C", ",").replace("%25", "%")

    seen = []
    for line in lines[:-1]:
        match = command.match(line)
        check(match is not None, "github: a workflow command: " + line)
        if not match:
            continue
        properties = dict(p.split("=", 1) for p in match.group(2).split(","))
        seen.append((unescape(properties["file"]), int(properties["line"]),
                     unescape(properties["title"]), unescape(match.group(3))))
    check(seen == [(f["file"], f["line"], f["code"], f["message"]) for f in findings],
          "github: an annotation per finding")
    check(lines[-1].startswith("4 files linted:"), "github: the summary last: " + lines[-1])


def test_junit(tool, root):
    try:
        from junitparser import JUnitXml, Failure, Skipped
    except ImportError:
        print("SKIPPED: junitparser is not installed (apt-get install python3-junitparser)")
        return
    status, out, _ = lint(tool, root, "--format", "junit")
    check(status == 1, "junit: exit status 1")
    path = os.path.join(root, "..", "lint.xml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(out)
    cases = {}
    for suite in JUnitXml.fromfile(path):
        for case in suite:
            cases[case.name] = [type(r).__name__ for r in case.result]
    check(cases == {"./Build.xml": ["Skipped"], "./clean.xml": [],
                    "./errors/preset.xml": ["Failure"], "./fixable/unquoted.xml": ["Failure"],
                    "./suppressed.xml": []},
          "junit: a test case per file: %s" % cases)


GITLAB_SCHEMA = {
    # The fields GitLab's code quality report documents as required.
    "type": "array",
    "items": {
        "type": "object",
        "required": ["description", "check_name", "fingerprint", "severity", "location"],
        "properties": {
            "description": {"type": "string"},
            "check_name": {"type": "string"},
            "fingerprint": {"type": "string"},
            "severity": {"enum": ["info", "minor", "major", "critical", "blocker"]},
            "location": {
                "type": "object",
                "required": ["path", "lines"],
                "properties": {
                    "path": {"type": "string"},
                    "lines": {"type": "object", "required": ["begin"],
                              "properties": {"begin": {"type": "integer", "minimum": 1}}},
                },
            },
        },
    },
}


def test_gitlab(tool, root, findings):
    try:
        import jsonschema
    except ImportError:
        print("SKIPPED: jsonschema is not installed (apt-get install python3-jsonschema)")
        return
    status, out, _ = lint(tool, root, "--format", "gitlab")
    check(status == 1, "gitlab: exit status 1")
    report = json.loads(out)
    try:
        jsonschema.validate(report, GITLAB_SCHEMA)
    except jsonschema.ValidationError as e:
        check(False, "gitlab: " + e.message)
    check(len({issue["fingerprint"] for issue in report}) == len(report),
          "gitlab: fingerprints are unique")
    check([(i["location"]["path"], i["location"]["lines"]["begin"], i["check_name"])
           for i in report] == [(f["file"], f["line"], f["code"]) for f in findings],
          "gitlab: an issue per finding")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--validator")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="sonalith-formats-") as scratch:
        root = os.path.join(scratch, "repo")
        workbench_repository.write(root)
        findings = expected_findings(args.tool, root)
        check([f["code"] for f in findings] == ["missing-constant", "unquoted-attribute"],
              "the repository's findings: %s" % [f["code"] for f in findings])
        if args.validator:
            test_sarif(args.tool, root, args.validator, findings)
        test_github(args.tool, root, findings)
        test_junit(args.tool, root)
        test_gitlab(args.tool, root, findings)
    return check.report("lint's CI formats: ok" +
                        ("" if args.validator else " (SARIF left out: no validator)"))


if __name__ == "__main__":
    sys.exit(main())
