#!/usr/bin/env bash
# check-links on the speed benchmark's site of 20,000 pages, generated and not generated,
# on two processors, next to reading the generated pages.
# Usage: bench/linkcheck.sh [--pages 20000] [--reps 5] [--dir DIR]   (default dir /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSARIN_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j 4 --target tessarin-cli >/dev/null
python3 bench/linkcheck/linkcheck.py --cli build-bench/bin/tessarin-cli "$@"
