#!/usr/bin/env bash
# Builds and runs every test: the normal build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzers for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== build and test =="
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build and test =="
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSARIN_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzzers =="
# The site-file reader, site import and the types-file reader get arbitrary bytes for a
# bounded time each, starting from the small seed corpus; new inputs go to a scratch
# directory, not into the repository.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSARIN_FUZZ=ON -DTESSARIN_SANITIZE=ON -DTESSARIN_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target siteimport_fuzzer sitefile_fuzzer typesfile_fuzzer
for name in siteimport sitefile typesfile; do
  scratch=$(mktemp -d)
  log="build-fuzz/${name}_fuzzer.log"
  if ! build-fuzz/bin/${name}_fuzzer -max_total_time=55 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build-fuzz/ "$scratch" "fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 60 "$log"
    rm -rf "$scratch"
    echo "$name fuzzer found a failing input (saved in build-fuzz/)"
    exit 1
  fi
  rm -rf "$scratch"
  echo "$name fuzzer: $(grep -E '^Done' "$log")"
done
