#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a Release
# build, once cross-built for 32-bit Windows and run under Wine, once under
# AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
kv_install_build_tools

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
run_suite build-win32 -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
    -DKV_NATIVE_SCENARIO="$PWD/build/tests/engine_scenario"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_suite build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_SANITIZE=ON -DKV_BUILD_BENCH=ON
