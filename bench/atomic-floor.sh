#!/usr/bin/env bash
# The floor of copying a site's files when each is written atomically (temporary file, then
# rename; or an unnamed file, then a link) and flushed once, against cp -r of the same files.
# Usage: bench/atomic-floor.sh [--files 20000] [--reps 5] [--dir DIR]   (default dir /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSARIN_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target atomiccopy >/dev/null
python3 bench/floor/atomic_floor.py --copier build-bench/bin/atomiccopy "$@"
