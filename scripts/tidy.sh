#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) on the named C++ files, or on every source file
# of src/, against the normal build's compile commands. Exits non-zero on any finding.
#   scripts/tidy.sh [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/compile_commands.json ] || { echo "tidy: configure the normal build first (cmake --preset normal)"; exit 2; }
log=build/tidy.log
if [ $# -gt 0 ]; then
  printf '%s\0' "$@"
else
  git ls-files -z -- 'src/*.cpp'
fi | xargs -0 -P "$(nproc)" -n 4 clang-tidy -p build --quiet --extra-arg=-Wno-sign-conversion >"$log" 2>&1 || true
if grep -E '(warning|error):' "$log"; then
  echo "clang-tidy found the problems above"
  exit 1
fi
echo "clang-tidy: no findings"
