#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) in their
# own build directory and runs each one for a bounded time: FUZZ_SECONDS each (30 by default).
# Fails when a target finds a crash, a hang or a broken promise.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZORVIN_FUZZERS=ON -DZORVIN_SANITIZE=ON -DZORVIN_TESTS=OFF -DZORVIN_TERMINAL=OFF \
    -DZORVIN_WERROR=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target fuzz_passage fuzz_textfile fuzz_readingorder fuzz_results

for target in passage textfile results readingorder; do
    work="$build/fuzz-run/$target"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    dict=()
    [ -f "fuzz/$target.dict" ] && dict=("-dict=fuzz/$target.dict")
    echo "fuzz_$target: ${seconds}s"
    # New inputs go to the scratch corpus; the seeds under fuzz/corpus stay as they are.
    "$build/fuzz/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -max_len=16384 \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/" \
        "$work/corpus" "fuzz/corpus/$target" 2>"$work/log" ||
        { tail -n 60 "$work/log"; echo "fuzz_$target failed; the input is in $work/"; exit 1; }
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/log" | sed "s/^/  /"
done
echo "fuzzers: no faults found"
