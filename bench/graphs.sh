#!/usr/bin/env bash
# Generation and the installation plan on link graphs that loop (30 pages, each a child of
# every other), that branch (a diamond of 22 levels) and on a chain of 100,000 objects.
# Usage: bench/graphs.sh [REPETITIONS]   (default 5; the median is printed)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-graphs -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTESSARIN_GUI=OFF >/dev/null
cmake --build build-bench-graphs -j "$(nproc)" --target graphs_bench >/dev/null
bench_dir=${BENCH_DIR:-/dev/shm}
[ -d "$bench_dir" ] || bench_dir=${TMPDIR:-/tmp}
TMPDIR=$bench_dir build-bench-graphs/bin/graphs_bench --reps "${1:-5}"
