#!/usr/bin/env bash
# The whole test suite under AddressSanitizer (leak checking on) and
# UndefinedBehaviorSanitizer, then the thread tests under ThreadSanitizer.
set -euo pipefail
cd "$SONALITH_ROOT"

# Can g++ build and run a program with these flags? (prefix: a command to run it under)
runs_with() {
    local prefix=$1 dir status=0
    shift
    dir=$(mktemp -d)
    echo 'int main() { return 0; }' >"$dir/probe.cpp"
    { g++ "$@" "$dir/probe.cpp" -o "$dir/probe" && $prefix "$dir/probe"; } >/dev/null 2>&1 || status=1
    rm -rf "$dir"
    return $status
}

if ! command -v g++ >/dev/null; then
    echo "skipped: no g++ (apt-get install g++)"
    exit 0
fi

if runs_with "" -fsanitize=address,undefined; then
    ./scripts/configure.sh asan >/dev/null
    cmake --build --preset asan -j "$SONALITH_JOBS"
    ctest --preset asan -j "$SONALITH_JOBS"
else
    echo "asan: skipped, g++ cannot build with -fsanitize=address,undefined (apt-get install g++)"
fi

# ThreadSanitizer of this compiler generation refuses some kernels' address
# space layout; without randomization it runs.
tsan_prefix=""
if ! runs_with "" -fsanitize=thread && runs_with "setarch $(uname -m) -R" -fsanitize=thread; then
    tsan_prefix="setarch $(uname -m) -R"
fi
if runs_with "$tsan_prefix" -fsanitize=thread; then
    ./scripts/configure.sh tsan >/dev/null
    cmake --build --preset tsan -j "$SONALITH_JOBS"
    $tsan_prefix ctest --preset tsan
else
    echo "tsan: skipped, g++ cannot build or run with -fsanitize=thread (apt-get install g++)"
fi
