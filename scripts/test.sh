#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a Release
# build, once cross-built for 32-bit Windows and run under Wine, once under
# AddressSanitizer + UndefinedBehaviorSanitizer; runs the tests of the code
# that runs threads under ThreadSanitizer; then fuzzes the image decoders for
# a minute.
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
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error
}

echo "== Release"
run_suite build -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_BENCH=ON

echo "== 32-bit Windows, under Wine"
# With the benchmarks: level_times is built, not run.
run_suite build-win32 -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_BENCH=ON \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
    -DKV_NATIVE_SCENARIO="$PWD/build/tests/engine_scenario"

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

echo "== Fuzzing the image decoders (libFuzzer, 60 s)"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WERROR=ON -DKV_SANITIZE=ON \
    -DKV_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$jobs" --target decode_fuzzer make_decode_corpus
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
