#!/usr/bin/env python3
"""The repository's .pre-commit-hooks.yaml run by pre-commit (Debian's) in a
throw-away repository, with no network: the hooks come from a local clone and
the hook is language system, the sonalith on PATH. A hazard fails the commit,
a clean file passes, an XML file whose root is not device_data is skipped.

    precommit_test.py --tool sonalith --hooks .pre-commit-hooks.yaml"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import workbench_repository  # noqa: E402

check = workbench_repository.Checks()


def git(cwd, *arguments, env=None):
    return subprocess.run(["git", *arguments], cwd=cwd, env=env, capture_output=True, text=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--hooks", required=True)
    args = parser.parse_args()
    if not shutil.which("pre-commit"):
        print("SKIPPED: pre-commit is not installed (apt-get install pre-commit)")
        return 0
    with tempfile.TemporaryDirectory(prefix="sonalith-pre-commit-") as scratch:
        env = dict(os.environ)
        env["PATH"] = os.path.dirname(os.path.abspath(args.tool)) + os.pathsep + env["PATH"]
        env["PRE_COMMIT_HOME"] = os.path.join(scratch, "cache")
        for key, value in {"GIT_AUTHOR_NAME": "T", "GIT_AUTHOR_EMAIL": "t@example.invalid",
                           "GIT_COMMITTER_NAME": "T",
                           "GIT_COMMITTER_EMAIL": "t@example.invalid"}.items():
            env[key] = value
        # The hooks' repository: the file as this repository has it, committed.
        hooks = os.path.join(scratch, "hooks")
        os.makedirs(hooks)
        shutil.copy(args.hooks, os.path.join(hooks, ".pre-commit-hooks.yaml"))
        git(hooks, "init", "-q", env=env)
        git(hooks, "add", ".", env=env)
        git(hooks, "commit", "-qm", "hooks", env=env)
        rev = git(hooks, "rev-parse", "HEAD", env=env).stdout.strip()

        work = os.path.join(scratch, "work")
        os.makedirs(work)
        git(work, "init", "-q", env=env)
        with open(os.path.join(work, ".pre-commit-config.yaml"), "w") as f:
            f.write("repos:\n- repo: %s\n  rev: %s\n  hooks:\n  - id: sonalith-lint\n"
                    % (hooks, rev))
        git(work, "add", ".pre-commit-config.yaml", env=env)
        install = subprocess.run(["pre-commit", "install"], cwd=work, env=env,
                                 capture_output=True, text=True)
        check(install.returncode == 0, "pre-commit install: " + install.stdout + install.stderr)

        def commit(name, text):
            workbench_repository.write(work, {name: text})
            git(work, "add", name, env=env)
            run = git(work, "commit", "-m", "add " + name, env=env)
            return run.returncode, run.stdout + run.stderr

        status, out = commit("clean.xml", workbench_repository.CLEAN)
        check(status == 0 and "Passed" in out, "a clean file is committed:\n" + out)
        status, out = commit("Build.xml", workbench_repository.OTHER_ROOT)
        check(status == 0, "an XML file of another root is skipped, not failed:\n" + out)
        # The hook ran on it (pre-commit shows no output of a hook that passes).
        check("sonalith lint" in out and "Passed" in out, "the hook ran on it:\n" + out)
        status, out = commit("preset.xml", workbench_repository.BROKEN_PRESET)
        check(status != 0, "a hazard fails the commit:\n" + out)
        check("preset.xml:6:" in out and "[missing-constant]" in out,
              "the hook says where and why:\n" + out)
        log = git(work, "log", "--format=%s", env=env).stdout.split()
        check("preset.xml" not in log, "the failed commit is not made")
    return check.report("pre-commit: ok")


if __name__ == "__main__":
    sys.exit(main())
