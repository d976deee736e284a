#!/usr/bin/env bash
# Each libFuzzer harness for a bounded time (SONALITH_FUZZ_SECONDS, 60 by
# default) from the seed corpus, two at a time when there are two cores for
# them; the workbench harness also from generated dense files. Any finding
# (crash, sanitizer report, leak, timeout, out of memory) fails the stage and
# leaves the input in build/fuzz/run.
set -euo pipefail
cd "$SONALITH_ROOT"
seconds="${SONALITH_FUZZ_SECONDS:-60}"
harnesses=(fuzz_reader fuzz_interface fuzz_workbench fuzz_lsp)

probe=$(mktemp -d)
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
if ! clang++-14 -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
    >/dev/null 2>&1; then
    rm -rf "$probe"
    echo "skipped: clang++-14 with libFuzzer is missing (apt-get install clang-14 libclang-rt-14-dev)"
    exit 0
fi
rm -rf "$probe"

./scripts/configure.sh fuzz >/dev/null
cmake --build --preset fuzz -j "$SONALITH_JOBS"

work=build/fuzz/run
rm -rf "$work"
mkdir -p "$work/dense"
build/fuzz/bin/fuzz_seeds "$work/dense"

# The workbench's commands write their results and errors: its stderr is closed
# (-close_fd_mask=2), while the sanitizers' and libFuzzer's reports still come.
declare -A extra=([fuzz_workbench]="-close_fd_mask=2 $work/dense")

fuzz() {
    local name=$1
    local dict=fuzz/xml.dict
    [ -f "fuzz/$name.dict" ] && dict="fuzz/$name.dict"
    mkdir -p "$work/$name-corpus"
    # shellcheck disable=SC2086 # extra holds several words
    "build/fuzz/bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="$dict" -artifact_prefix="$work/$name-" -print_final_stats=1 \
        "$work/$name-corpus" fuzz/corpus ${extra[$name]:-} >"$work/$name.log" 2>&1
}

declare -A status
if [ "$SONALITH_JOBS" -ge 2 ]; then
    # Two at a time: the stage takes SONALITH_FUZZ_SECONDS for each pair.
    declare -A pids
    running=()
    for name in "${harnesses[@]}"; do
        if [ "${#running[@]}" -ge 2 ]; then
            status[${running[0]}]=0
            wait "${pids[${running[0]}]}" || status[${running[0]}]=$?
            running=("${running[@]:1}")
        fi
        fuzz "$name" &
        pids[$name]=$!
        running+=("$name")
    done
    for name in "${running[@]}"; do
        status[$name]=0
        wait "${pids[$name]}" || status[$name]=$?
    done
else
    for name in "${harnesses[@]}"; do
        status[$name]=0
        fuzz "$name" || status[$name]=$?
    done
fi

failed=0
for name in "${harnesses[@]}"; do
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
    coverage=$(grep -o "cov: [0-9]* ft: [0-9]*" "$work/$name.log" | tail -n 1 || true)
    echo "$name: ${runs:-?} runs in ${seconds} s, ${coverage:-no coverage line}"
    if [ "${status[$name]}" -ne 0 ]; then
        failed=1
        echo "$name: FINDING (exit ${status[$name]}); the log ends:"
        tail -n 40 "$work/$name.log"
        echo "inputs: $(ls "$work" | grep -E "^$name-(crash|leak|timeout|oom|slow-unit)-" || true)"
        echo "keep the input in tests/regressions/ with the fix"
    fi
done
exit "$failed"
