#!/usr/bin/env bash
# Every C and C++ source is formatted as .clang-format says.
set -euo pipefail
cd "$SONALITH_ROOT"
if ! command -v clang-format >/dev/null; then
  echo "skipped: clang-format is not installed (apt-get install clang-format)"
  exit 0
fi
git ls-files -z '*.c' '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror
echo "formatting: ok"
