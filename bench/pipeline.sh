#!/usr/bin/env bash
# The command-line host against the engine alone, on a clip of 240 frames of
# 1920 x 1080 PNG (the demo clip's frames, written by make_bench_clip; with
# --grain, a faint grain on every pixel, which makes the files several times
# dearer to write and read).
#
# "The engine alone" is engine_alone: the same plug-in, loaded and driven by
# the same host code with the same options, rendering the same frames, every
# one decoded beforehand and nothing written; only its render commands are
# timed. "End to end" is kestrovask's own wall time, from start to exit, as a
# user waits for it. Both run three times, in turn; the medians are compared.
# Peak memory is the maximum resident set of kestrovask (getrusage, through
# /usr/bin/time) at the defaults on the first 24 frames and on all 240.
#
# The long clip: peak memory of clips of 2,000 and 20,000 frames of 16 x 16
# at Vask intensity 1 and Trace length 10, where the frames cost next to
# nothing and whatever a run keeps for every frame shows; the growth a frame
# between the two is to stay within 1 KiB. --long measures the long clip
# alone.
#
# The signal: the time from a SIGTERM (what Ctrl-C's SIGINT does too; a
# script's background job ignores SIGINT) to the end of the run, at Vask
# intensity 1 and Trace length 10, during the first frame, which gathers its
# trail by decoding frame after frame, and later on; at 1920 x 1080 and at
# 3840 x 2160, median and most of five runs each. --signal measures it alone.
#
#   bash bench/pipeline.sh [--grain | --long | --signal]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
kv_install_build_tools
kv_install time

grain=""
[ "${1:-}" = "--grain" ] && grain=grain
build=build-bench
work=$build/pipeline
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target kestrovask engine_alone make_bench_clip png_levels \
    >/dev/null
kestrovask=$build/host/cli/kestrovask

median() { sort -g | sed -n 2p; }
# "wall-seconds peak-KiB" of a whole kestrovask run.
host() {
    rm -rf "$work/out"
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$kestrovask" "$@" -o "$work/out" >/dev/null
    cat "$work/time.txt"
}

long_clip() {
    local long=$work/long20000 first=$work/long2000
    if [ ! -e "$long/clip_20000.png" ]; then
        echo "Writing the long clip into $long ..."
        rm -rf "$long"
        "$build/bench/make_bench_clip" "$long" 20000 16 16 >/dev/null
    fi
    if [ ! -e "$first/clip_2000.png" ]; then
        rm -rf "$first" && mkdir -p "$first"
        for i in $(seq -f %04g 1 2000); do ln -s "../long20000/clip_$i.png" "$first/clip_$i.png"; done
    fi
    local options="--vask-intensity 1 --trace-length 10" p2000=() p20000=()
    for round in 1 2 3; do
        read -r wall kib <<<"$(host "$first" $options)"; p2000+=("$kib")
        read -r wall kib <<<"$(host "$long" $options)"; p20000+=("$kib")
    done
    local a b
    a=$(printf "%s\n" "${p2000[@]}" | median)
    b=$(printf "%s\n" "${p20000[@]}" | median)
    printf "long clip, peak memory: 2,000 frames %.1f MB, 20,000 frames %.1f MB, %d bytes a frame more (target 1024)\n" \
        "$(awk "BEGIN { print $a * 1024 / 1e6 }")" "$(awk "BEGIN { print $b * 1024 / 1e6 }")" \
        $(((b - a) * 1024 / 18000))
}

# "milliseconds files" of a run sent SIGTERM `delay` seconds after its start:
# from the signal to its end, and the files it had staged by then.
signalled() {
    local delay=$1 pid t0 t1 staged
    shift
    rm -rf "$work/out"
    "$kestrovask" "$@" -o "$work/out" >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    staged=$(ls -A "$work/out" 2>/dev/null | wc -l)
    t0=$(date +%s%N)
    kill -TERM "$pid"
    wait "$pid" || true
    t1=$(date +%s%N)
    echo "$(((t1 - t0) / 1000000)) $staged"
}

signal_times() {
    local clip4k=$work/clip4k
    if [ ! -e "$clip4k/clip_0120.png" ]; then
        echo "Writing the 3840 x 2160 clip into $clip4k ..."
        rm -rf "$clip4k"
        "$build/bench/make_bench_clip" "$clip4k" 120 3840 2160 >/dev/null
    fi
    local options="--vask-intensity 1 --trace-length 10"
    # name, clip, seconds after the start: well inside the first frame, or
    # well past it.
    local runs=("1920x1080 first $clip 0.3" "1920x1080 later $clip 5" \
                "3840x2160 first $clip4k 0.5" "3840x2160 later $clip4k 10")
    printf "%-10s %-6s %16s %10s\n" size frame "median (ms)" "most (ms)"
    for run in "${runs[@]}"; do
        read -r size when folder delay <<<"$run"
        local times=() missed=0
        for round in 1 2 3 4 5; do
            read -r ms staged <<<"$(signalled "$delay" "$folder" $options)"
            times+=("$ms")
            [ "$when" = first ] && [ "$staged" -gt 0 ] && missed=$((missed + 1))
        done
        printf "%-10s %-6s %16s %10s%s\n" "$size" "$when" \
            "$(printf "%s\n" "${times[@]}" | sort -g | sed -n 3p)" \
            "$(printf "%s\n" "${times[@]}" | sort -g | tail -1)" \
            "$([ "$missed" -gt 0 ] && echo " ($missed past the first frame)")"
    done
}

if [ "${1:-}" = "--long" ]; then
    long_clip
    exit 0
fi

clip=$work/clip240${grain:+-grain}
if [ ! -e "$clip/clip_0240.png" ]; then
    echo "Writing the clip into $clip ..."
    rm -rf "$clip"
    "$build/bench/make_bench_clip" "$clip" 240 1920 1080 $grain
fi
if [ "${1:-}" = "--signal" ]; then
    signal_times
    exit 0
fi
clip24=$clip-first24
rm -rf "$clip24" && mkdir -p "$clip24"
for f in $(ls "$clip" | head -24); do ln -s "../$(basename "$clip")/$f" "$clip24/$f"; done

# Seconds of the render commands alone.
engine() { "$build/bench/engine_alone" "$@" | cut -d' ' -f1; }

declare -A cases=(
    [defaults]=""
    [intensity-1]="--vask-intensity 1 --zoom-intensity 0.5 --wind-intensity 0.5 --randomize-zoom 0.5 --desaturate 0.5"
)
declare -A targets=([defaults]=2 [intensity-1]=1.3)
printf "%-12s %12s %12s %7s %7s\n" case "engine (s)" "end-to-end" ratio target
for name in defaults intensity-1; do
    engine_s=() host_s=() peak=()
    for round in 1 2 3; do
        engine_s+=("$(engine "$clip" ${cases[$name]})")
        read -r wall kib <<<"$(host "$clip" ${cases[$name]})"
        host_s+=("$wall")
        peak+=("$kib")
    done
    e=$(printf "%s\n" "${engine_s[@]}" | median)
    h=$(printf "%s\n" "${host_s[@]}" | median)
    printf "%-12s %12.2f %12.2f %7.2f %7s\n" "$name" "$e" "$h" "$(awk "BEGIN { print $h / $e }")" \
        "${targets[$name]}"
    [ "$name" = defaults ] && peak240=$(printf "%s\n" "${peak[@]}" | median)
done

peak24=()
for round in 1 2 3; do read -r wall kib <<<"$(host "$clip24")"; peak24+=("$kib"); done
p24=$(printf "%s\n" "${peak24[@]}" | median)
printf "peak memory at the defaults: 24 frames %d MB, 240 frames %d MB, difference %d MB (target 150)\n" \
    $((p24 * 1024 / 1000000)) $((peak240 * 1024 / 1000000)) $(((peak240 - p24) * 1024 / 1000000))

long_clip
signal_times

# What the host's fast PNG writing costs, on every tenth frame it wrote.
host "$clip" >/dev/null
echo "PNG files as kestrovask writes them, against zlib's default level:"
"$build/bench/png_levels" $(ls "$work"/out/frame_*.png | awk 'NR % 10 == 1')
