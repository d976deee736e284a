#!/usr/bin/env bash
# The Linux shared library and its test suite.
set -euo pipefail
cd "$SONALITH_ROOT"
./scripts/configure.sh default >/dev/null
cmake --build --preset default -j "$SONALITH_JOBS"
ctest --preset default -j "$SONALITH_JOBS"
