#!/usr/bin/env bash
# Redraw time of the main window's site grid on large sites, offscreen.
# Usage: bench/grid.sh [REPETITIONS]   (default 11: the first drawing and ten redraws)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-gui -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench-gui -j "$(nproc)" --target bench_grid >/dev/null
QT_QPA_PLATFORM=offscreen build-bench-gui/bin/bench_grid "$@"
