#!/usr/bin/env bash
# Configures and builds into build/ (the program folder is build/program).
# VANDREL_WERROR=ON makes compiler warnings errors (as CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_WERROR="${VANDREL_WERROR:-OFF}" >/dev/null
cmake --build build --parallel
