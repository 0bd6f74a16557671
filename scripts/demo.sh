#!/usr/bin/env bash
# Renders the built-in demo clip through the plug-in: installs what is
# missing, builds the plug-in and the command-line host, and writes the frames
# and a contact sheet into kestrovask-out/. Options are passed on to the
# command-line host (see its --help).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
kv_install_demo_tools

echo "Building the plug-in and the command-line host in build-demo/ ..."
cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF >/dev/null
cmake --build build-demo -j "$(nproc)" --target kestrovask >/dev/null
# The demo's own output folder, so a second run replaces the first.
build-demo/host/cli/kestrovask --overwrite "$@"
