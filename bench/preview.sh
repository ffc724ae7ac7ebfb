#!/usr/bin/env bash
# Live preview speed and memory on the speed benchmark's site: the server's start until the
# first page is served, the first request of pages, an edit of one page or of the shared
# header until the reload event (and the next request), and the server's memory.
# Usage: bench/preview.sh [--pages 20000] [--reps 20] [--cores 0,1] [--dir DIR]   (default dir /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSARIN_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j 4 --target tessarin-cli >/dev/null
python3 bench/preview/preview.py --cli build-bench/bin/tessarin-cli "$@"
