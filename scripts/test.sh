#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a Release
# build, once cross-built for 32-bit Windows and run under Wine, once under
# AddressSanitizer + UndefinedBehaviorSanitizer; runs the tests of the code
# that runs threads under ThreadSanitizer; runs every benchmark program once
# on small frames, natively and under Wine; builds the whole tree with clang
# and fuzzes the image decoders for a minute. Every build treats warnings as
# errors.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
kv_install_build_tools
kv_install_cross_tools
# Up front rather than at the fuzz leg: the suites also use clang when it is there.
kv_install_fuzz_tools

jobs=$(nproc)

run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -DKV_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error | tee "$dir/ctest.log"
    kernel_levels "$dir/ctest.log"
}

# Which kernel levels' tests ran and which were skipped for lack of the
# instruction set, from ctest's output: each level's tests end in its name
# (natively a ctest test per test, ".../avx2" or ".../avx2_3_threads_1"; under
# Wine one per level, "trail_tests_avx2").
kernel_levels() {
    local level count ran="" skipped="" name
    for level in portable avx2 avx512; do
        name="(/|trail_tests_)${level}(_[0-9]+_threads?_[0-9]+)? \\.+"
        count=$(grep -cE "$name +Passed" "$1" || true)
        [ "$count" -eq 0 ] || ran+="${ran:+, }$level ($count)"
        count=$(grep -cE "$name\\*\\*\\*Skipped" "$1" || true)
        [ "$count" -eq 0 ] || skipped+="${skipped:+, }$level ($count)"
    done
    echo "Kernel levels tested (ctest tests): ${ran:-none}; skipped for lack of the instruction set: ${skipped:-none}"
}

# Each benchmark program once, on a frame or a few small ones: that they run
# and print their figures, never what the figures are.
expect_output() {
    local what=$1 pattern=$2; shift 2
    local out
    out=$("$@" 2>&1) || { printf "%s\n" "$out"; echo "$what failed"; return 1; }
    grep -qE "$pattern" <<<"$out" || { printf "%s\n" "$out"; echo "$what printed no figures"; return 1; }
    echo "$what: ran"
}

echo "== Release"
run_suite build -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_BENCH=ON

echo "== The benchmark programs, once each"
figures='[0-9]+\.[0-9]+ \([0-9.]+-[0-9.]+\)'
expect_output render_bench 'one thread [0-9.]+x, all cores [0-9.]+x' \
    build/bench/render_bench --benchmark_min_time=0.01 \
    --benchmark_filter='BM_Engine/vask:30/effects:0/threads:[01]/|BM_SetParameters|BM_Reference/vask:30/effects:0'
expect_output level_times "^one thread +$figures" build/bench/level_times runs=1 size=96x54
# The pipeline script runs make_bench_clip, engine_alone and png_levels; its
# last line is png_levels'.
KV_BENCH_BUILD=build expect_output pipeline.sh 'level 1, Up: [0-9]+ bytes' \
    bash bench/pipeline.sh --small

echo "== 32-bit Windows, under Wine"
run_suite build-win32 -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_BENCH=ON \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
    -DKV_NATIVE_SCENARIO="$PWD/build/tests/engine_scenario"
# In the prefix that the tests made.
WINEPREFIX=$PWD/build-win32/wineprefix WINEARCH=win32 WINEDEBUG=-all \
    expect_output "level_times under Wine" "^one thread +$figures" \
    wine build-win32/bin/level_times.exe runs=1 size=96x54

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_suite build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_SANITIZE=ON -DKV_BUILD_BENCH=ON

echo "== ThreadSanitizer: the engine's workers and the command-line host's pipeline"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WERROR=ON -DKV_TSAN=ON >/dev/null
cmake --build build-tsan -j "$jobs" --target trail_tests cli_tests
# Any race fails the test, in the test programs and in the kestrovask they run.
# The larger frames run the same threaded code as the small ones, for minutes.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    build-tsan/tests/trail_tests --gtest_filter='-*LargerFramesMatchTheReference*' --gtest_brief=1
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/tests/cli/cli_tests --gtest_brief=1

echo "== clang: the whole tree, then fuzzing the image decoders (libFuzzer, 60 s)"
# Every target, tests and benchmarks too, so that clang's warnings stop the
# build as GCC's do in the legs above.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WERROR=ON -DKV_SANITIZE=ON \
    -DKV_FUZZ=ON -DKV_BUILD_BENCH=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$jobs"
fuzz=build-fuzz/tests/codec
rm -rf "$fuzz/corpus"
"$fuzz/make_decode_corpus" "$fuzz/corpus/seeds"
mkdir -p "$fuzz/corpus/found"
# Fails on any crash, sanitizer report, leak, input slower than 20 s or over 2 GB.
"$fuzz/decode_fuzzer" -max_total_time=60 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$fuzz/" \
    "$fuzz/corpus/found" "$fuzz/corpus/seeds" 2>"$fuzz/fuzz.log" ||
    { tail -n 60 "$fuzz/fuzz.log"; exit 1; }
grep -E "^(Done|stat::(number_of_executed_units|new_units_added|peak_rss_mb))" "$fuzz/fuzz.log"
