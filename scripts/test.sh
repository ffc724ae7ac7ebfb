#!/usr/bin/env bash
# Builds and runs every test: the format check, the normal build and clang-tidy over it, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests of what runs threads under
# ThreadSanitizer, then the fuzzers for a bounded time. The builds are the presets of
# CMakePresets.json; warnings are errors in all but the fuzz build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)

echo "== format =="
# Every tracked C++ file is laid out as .clang-format says.
unformatted=()
while IFS= read -r -d '' file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "These files differ from .clang-format (clang-format -i FILE...):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi

echo "== build and test =="
cmake --preset normal -DTESSARIN_WERROR=ON >/dev/null
cmake --build --preset normal -j "$jobs"
ctest --preset normal -j "$jobs"

echo "== clang-tidy =="
scripts/tidy.sh

echo "== sanitizer build and test =="
cmake --preset sanitizer -DTESSARIN_WERROR=ON >/dev/null
cmake --build --preset sanitizer -j "$jobs"
ctest --preset sanitizer -j "$jobs"

echo "== thread sanitizer build and test =="
# The tests of what runs threads or signals: the uploads, the lock, the servers.
cmake --preset tsan -DTESSARIN_WERROR=ON >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

echo "== fuzzers =="
# Each reader (site file, site import, types file) gets arbitrary bytes for a bounded time,
# starting from its small seed corpus; new inputs go to a scratch directory, not into the
# repository.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  scratch=$(mktemp -d)
  log="build-fuzz/${name}_fuzzer.log"
  if ! build-fuzz/bin/${name}_fuzzer -max_total_time=55 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build-fuzz/ "$scratch" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    rm -rf "$scratch"
    echo "$name fuzzer found a failing input (saved in build-fuzz/)"
    exit 1
  fi
  rm -rf "$scratch"
  echo "$name fuzzer: $(grep -E '^Done' "$log")"
done
