#!/usr/bin/env bash
# Whole-command speed of tessarin-cli on sites of 5,000 to 100,000 pages, each figure against
# the plain tool that does the least the command must do, measured in the same run.
# Usage: bench/speed.sh [--sizes 5000,20000,100000] [--reps 5] [--dir DIR]   (default dir /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSARIN_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target tessarin-cli >/dev/null
python3 bench/speed/speed.py --cli build-bench/bin/tessarin-cli "$@"
