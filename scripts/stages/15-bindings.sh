#!/usr/bin/env bash
# The Python and .NET bindings against the library of the Linux stage
# (build/default): the Python package's tests under Debian's pytest, its
# install with pip from the source tree without an index, and the .NET
# binding's tests under Mono.
set -euo pipefail
cd "$SONALITH_ROOT"
./scripts/configure.sh default >/dev/null
cmake --build --preset default -j "$SONALITH_JOBS" --target sonalith >/dev/null
library_dir="$SONALITH_ROOT/build/default/lib"
export SONALITH_LIBRARY="$library_dir/libsonalith.so.1"
export PYTHONDONTWRITEBYTECODE=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

# Debian's interpreter, whose pytest python3-pytest installs (another
# python3 may come first on PATH).
python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import pytest' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ]; then
  echo "Python: skipped, no python3 with pytest (apt-get install python3-pytest)"
else
  (cd bindings/python && "$python" -m pytest -q -p no:cacheprovider) || status=1
  if "$python" -m venv "$scratch/venv" >/dev/null 2>&1; then
    # --no-index: nothing may come from the network.
    "$scratch/venv/bin/python" -m pip install -q --no-index --no-deps \
      --disable-pip-version-check bindings/python || status=1
    (cd "$scratch" && "$scratch/venv/bin/python" - "$SONALITH_ROOT/examples/tuning.xml" <<'PYTHON') || status=1
import sys, pathlib, sonalith
installed = pathlib.Path(sonalith.__file__).parent
assert installed.is_relative_to(pathlib.Path(sys.prefix)), installed
assert (installed / "py.typed").is_file()
assert sonalith.format_version(sys.argv[1]) == "2.1"
print("pip install bindings/python: installed without an index, imports and runs")
PYTHON
  else
    echo "pip install: skipped, no venv module (apt-get install python3-venv)"
  fi
fi

if command -v mcs >/dev/null && command -v mono >/dev/null; then
  mcs -warnaserror -out:"$scratch/SonalithTests.exe" bindings/dotnet/Sonalith.cs \
    bindings/dotnet/tests/SonalithTests.cs
  LD_LIBRARY_PATH="$library_dir" mono "$scratch/SonalithTests.exe" "$SONALITH_ROOT" || status=1
else
  echo ".NET: skipped, no Mono (apt-get install mono-mcs mono-runtime)"
fi
exit "$status"
