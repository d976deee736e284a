#!/usr/bin/env bash
# Builds and runs every test: each stage in scripts/stages, in order. A stage
# whose tools are not installed says so and what to install, and is skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export SONALITH_ROOT="$root"
export SONALITH_JOBS="${SONALITH_JOBS:-$(nproc 2>/dev/null || echo 2)}"
passed=0
failed=0
for stage in "$root"/scripts/stages/*.sh; do
  name=$(basename "$stage" .sh)
  echo "=== $name"
  start=$(date +%s)
  if bash "$stage"; then
    passed=$((passed + 1))
    echo "=== $name: ok ($(( $(date +%s) - start )) s)"
  else
    failed=$((failed + 1))
    echo "=== $name: FAILED ($(( $(date +%s) - start )) s)"
  fi
done
echo "stages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
