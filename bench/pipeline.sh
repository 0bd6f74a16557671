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
#   bash bench/pipeline.sh [--grain]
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

clip=$work/clip240${grain:+-grain}
if [ ! -e "$clip/clip_0240.png" ]; then
    echo "Writing the clip into $clip ..."
    rm -rf "$clip"
    "$build/bench/make_bench_clip" "$clip" 240 1920 1080 $grain
fi
clip24=$clip-first24
rm -rf "$clip24" && mkdir -p "$clip24"
for f in $(ls "$clip" | head -24); do ln -s "../$(basename "$clip")/$f" "$clip24/$f"; done

median() { sort -g | sed -n 2p; }
# Seconds of the render commands alone.
engine() { "$build/bench/engine_alone" "$@" | cut -d' ' -f1; }
# "wall-seconds peak-KiB" of a whole kestrovask run.
host() {
    rm -rf "$work/out"
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$kestrovask" "$@" -o "$work/out" >/dev/null
    cat "$work/time.txt"
}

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

# What the host's fast PNG writing costs, on every tenth frame it wrote.
host "$clip" >/dev/null
echo "PNG files as kestrovask writes them, against zlib's default level:"
"$build/bench/png_levels" $(ls "$work"/out/frame_*.png | awk 'NR % 10 == 1')
