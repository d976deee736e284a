#!/usr/bin/env bash
# lint's SARIF read by Microsoft's SARIF validator (@microsoft/sarif-multitool-linux,
# its validate verb), which npm installs from the npm registry into
# build/npm; with it, the CI-format test that ctest runs without the SARIF
# part. Without npm the stage is skipped; a validator npm cannot install fails
# it, saying so.
set -euo pipefail
cd "$SONALITH_ROOT"
if ! command -v npm >/dev/null; then
  echo "skipped: npm is not installed (apt-get install npm)"
  exit 0
fi
prefix=build/npm
validator=$prefix/node_modules/.bin/sarif-multitool-linux
mkdir -p "$prefix"
if [ ! -x "$validator" ]; then
  if ! npm install --no-audit --no-fund --prefix "$prefix" \
       @microsoft/sarif-multitool-linux@5.7.0 >"$prefix/install.log" 2>&1; then
    cat "$prefix/install.log"
    echo "12-sarif: npm could not install @microsoft/sarif-multitool-linux@5.7.0" >&2
    exit 1
  fi
fi
if [ ! -x "$validator" ]; then
  echo "12-sarif: npm installed no $validator" >&2
  exit 1
fi
./scripts/configure.sh default >/dev/null
cmake --build --preset default -j "$SONALITH_JOBS" --target sonalith_tool >/dev/null
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" tests/ci/lint_formats_test.py --tool "$PWD/build/default/bin/sonalith" \
  --validator "$PWD/$validator"
