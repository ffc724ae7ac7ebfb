#!/usr/bin/env bash
# The floor of copying a site's files when each is written atomically (temporary file, then
# rename) and flushed once, against cp -r of the same files.
# Usage: bench/atomic-floor.sh [--files 20000] [--reps 5] [--dir DIR]   (default dir /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build-bench
c++ -std=c++20 -O2 -Wall -Wextra -o build-bench/atomiccopy bench/floor/atomiccopy.cpp
python3 bench/floor/atomic_floor.py --copier build-bench/atomiccopy "$@"
