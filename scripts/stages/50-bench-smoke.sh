#!/usr/bin/env bash
# The benchmarks are not a test: this stage only builds them and runs each once
# on the small document, so that the suite keeps building and running.
set -euo pipefail
cd "$SONALITH_ROOT"
missing=()
for header in benchmark/benchmark.h pugixml.hpp tinyxml2.h rapidxml/rapidxml.hpp; do
  [ -e "/usr/include/$header" ] || missing+=("$header")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "skipped: ${missing[*]} not found;" \
    "install libbenchmark-dev libpugixml-dev libtinyxml2-dev librapidxml-dev"
  exit 0
fi
./scripts/configure.sh bench >/dev/null
# The benchmark program alone: the tool and the example host are the Linux stage's.
cmake --build --preset bench -j "$SONALITH_JOBS" --target sonalith_bench
out=$(./build/bench/bin/sonalith_bench --benchmark_filter='/50KB(/|$)' --benchmark_min_time=0.001 2>&1) || {
  echo "$out"
  exit 1
}
echo "$out" | sed -n '/^Speed as a ratio/,$p'
# Every figure of the small document came out: no benchmark failed or went missing.
if echo "$out" | grep -q 'ERROR OCCURRED' ||
  ! echo "$out" | grep -Eq '^\| OpenTuningFile \+ CloseTuningFile : load_file \+ destruction \| [0-9]' ||
  ! echo "$out" | grep -Eq '^\| peak during OpenTuningFile \| [0-9]'; then
  echo "the benchmark run is incomplete"
  exit 1
fi
