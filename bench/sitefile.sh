#!/usr/bin/env bash
# Site-file read and write speed against a plain copy of the same bytes.
# Usage: bench/sitefile.sh [OBJECTS] [RUNS] [DIR]   (defaults: 100000 objects, 5 runs, /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSARIN_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target sitefile_bench >/dev/null
build-bench/bin/sitefile_bench "$@"
