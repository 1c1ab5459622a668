#!/usr/bin/env bash
# Configures and builds into build/ (the program folder is build/program): every target, or
# the targets named (`program`: the program and its folder alone).
# VANDREL_WERROR=ON makes compiler warnings errors (as CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_WERROR="${VANDREL_WERROR:-OFF}" >/dev/null
targets=()
(($# == 0)) || targets=(--target "$@")
cmake --build build "${targets[@]}" --parallel
