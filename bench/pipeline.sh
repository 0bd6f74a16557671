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
# --small does all of it once on a few small frames, to see that the script
# runs (scripts/test.sh); its figures mean nothing. KV_BENCH_BUILD names a
# Release build with the benchmarks to use instead of making build-bench.
#
#   bash bench/pipeline.sh [--grain | --long | --signal | --small]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
kv_install_build_tools
kv_install time

grain=""
[ "${1:-}" = "--grain" ] && grain=grain
# Frames and size of the clip, of the second size timed for a signal, and of
# the long clips; rounds of each measurement, and seconds into the run at
# which the signals come.
frames=240 size=(1920 1080) size2=(3840 2160) frames2=120 long=(2000 20000) rounds=3 signals=5
delays=(0.3 5 0.5 10)
if [ "${1:-}" = "--small" ]; then
    frames=12 size=(96 54) size2=(192 108) frames2=12 long=(20 200) rounds=1 signals=1
    delays=(0.05 0.2 0.05 0.2)
fi
build=${KV_BENCH_BUILD:-build-bench}
work=$build/pipeline
if [ -z "${KV_BENCH_BUILD:-}" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=ON \
        >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target kestrovask engine_alone make_bench_clip png_levels \
    >/dev/null
kestrovask=$build/host/cli/kestrovask
mkdir -p "$work"

# The middle of the numbers on stdin.
median() { sort -g | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'; }
# "wall-seconds peak-KiB" of a whole kestrovask run.
host() {
    rm -rf "$work/out"
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$kestrovask" "$@" -o "$work/out" >/dev/null
    cat "$work/time.txt"
}

long_clip() {
    local short=${long[0]} many=${long[1]}
    local clip=$work/long$many first=$work/long$short
    local last
    last=$(printf %04d "$many")
    if [ ! -e "$clip/clip_$last.png" ]; then
        echo "Writing the long clip into $clip ..."
        rm -rf "$clip"
        "$build/bench/make_bench_clip" "$clip" "$many" 16 16 >/dev/null
    fi
    if [ ! -e "$first/clip_$(printf %04d "$short").png" ]; then
        rm -rf "$first" && mkdir -p "$first"
        for i in $(seq -f %04g 1 "$short"); do ln -s "../long$many/clip_$i.png" "$first/clip_$i.png"; done
    fi
    local options="--vask-intensity 1 --trace-length 10" pshort=() pmany=()
    for round in $(seq "$rounds"); do
        read -r wall kib <<<"$(host "$first" $options)"; pshort+=("$kib")
        read -r wall kib <<<"$(host "$clip" $options)"; pmany+=("$kib")
    done
    local a b
    a=$(printf "%s\n" "${pshort[@]}" | median)
    b=$(printf "%s\n" "${pmany[@]}" | median)
    printf "long clip, peak memory: %d frames %.1f MB, %d frames %.1f MB, %d bytes a frame more (target 1024)\n" \
        "$short" "$(awk "BEGIN { print $a * 1024 / 1e6 }")" \
        "$many" "$(awk "BEGIN { print $b * 1024 / 1e6 }")" $(((b - a) * 1024 / (many - short)))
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
    kill -TERM "$pid" 2>/dev/null || true  # a small run may be over
    wait "$pid" || true
    t1=$(date +%s%N)
    echo "$(((t1 - t0) / 1000000)) $staged"
}

signal_times() {
    local clip2=$work/clip${size2[0]}x${size2[1]}
    if [ ! -e "$clip2/clip_$(printf %04d "$frames2").png" ]; then
        echo "Writing the ${size2[0]} x ${size2[1]} clip into $clip2 ..."
        rm -rf "$clip2"
        "$build/bench/make_bench_clip" "$clip2" "$frames2" "${size2[@]}" >/dev/null
    fi
    local options="--vask-intensity 1 --trace-length 10"
    # name, clip, seconds after the start: well inside the first frame, or
    # well past it.
    local one=${size[0]}x${size[1]} two=${size2[0]}x${size2[1]}
    local runs=("$one first $clip ${delays[0]}" "$one later $clip ${delays[1]}" \
                "$two first $clip2 ${delays[2]}" "$two later $clip2 ${delays[3]}")
    printf "%-10s %-6s %16s %10s\n" size frame "median (ms)" "most (ms)"
    for run in "${runs[@]}"; do
        local name when folder delay times=() missed=0
        read -r name when folder delay <<<"$run"
        for round in $(seq "$signals"); do
            read -r ms staged <<<"$(signalled "$delay" "$folder" $options)"
            times+=("$ms")
            [ "$when" = first ] && [ "$staged" -gt 0 ] && missed=$((missed + 1))
        done
        printf "%-10s %-6s %16s %10s%s\n" "$name" "$when" \
            "$(printf "%s\n" "${times[@]}" | median)" \
            "$(printf "%s\n" "${times[@]}" | sort -g | tail -1)" \
            "$([ "$missed" -gt 0 ] && echo " ($missed past the first frame)")"
    done
}

if [ "${1:-}" = "--long" ]; then
    long_clip
    exit 0
fi

clip=$work/clip$frames-${size[0]}x${size[1]}${grain:+-grain}
if [ ! -e "$clip/clip_$(printf %04d "$frames").png" ]; then
    echo "Writing the clip into $clip ..."
    rm -rf "$clip"
    "$build/bench/make_bench_clip" "$clip" "$frames" "${size[@]}" $grain
fi
if [ "${1:-}" = "--signal" ]; then
    signal_times
    exit 0
fi
# A tenth of the clip, for the memory that grows with it.
clip24=$clip-first$((frames / 10))
rm -rf "$clip24" && mkdir -p "$clip24"
for f in $(ls "$clip" | head -$((frames / 10))); do ln -s "../$(basename "$clip")/$f" "$clip24/$f"; done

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
    for round in $(seq "$rounds"); do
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
for round in $(seq "$rounds"); do read -r wall kib <<<"$(host "$clip24")"; peak24+=("$kib"); done
p24=$(printf "%s\n" "${peak24[@]}" | median)
printf "peak memory at the defaults: %d frames %d MB, %d frames %d MB, difference %d MB (target 150)\n" \
    $((frames / 10)) $((p24 * 1024 / 1000000)) "$frames" $((peak240 * 1024 / 1000000)) \
    $(((peak240 - p24) * 1024 / 1000000))

long_clip
signal_times

# What the host's fast PNG writing costs, on every tenth frame it wrote.
host "$clip" >/dev/null
echo "PNG files as kestrovask writes them, against zlib's default level:"
"$build/bench/png_levels" $(ls "$work"/out/frame_*.png | awk 'NR % 10 == 1')
