#!/usr/bin/env bash
# Generate All Objects on synthetic sites of 5,000 and 20,000 pages: the fast token engine,
# the reference replacer on a sample of pages (extrapolated), and a second run when nothing
# is due. Each size runs in its own process, so its peak memory is its own; the figures are
# then set against the targets.
# Usage: bench/generate.sh   (BENCH_DIR: where the sites are written, default /dev/shm)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# A release build (-O2) of its own, so the other benchmarks keep their settings.
cmake -S . -B build-bench-generate -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DBUILD_TESTING=OFF -DTESSARIN_GUI=OFF >/dev/null
cmake --build build-bench-generate -j "$(nproc)" --target generate_bench >/dev/null

# The sites are written below BENCH_DIR: by default a memory file system, so that the
# figures measure the program and not the disk's write-back of earlier runs.
bench_dir=${BENCH_DIR:-/dev/shm}
[ -d "$bench_dir" ] || bench_dir=${TMPDIR:-/tmp}
echo "sites in: $bench_dir"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for pages in 5000 20000; do
  echo "== $pages pages =="
  TMPDIR=$bench_dir build-bench-generate/bin/generate_bench --pages "$pages" --reps 5 --reference-pages 20 | tee "$out/$pages"
done

value() { awk -F': ' -v k="$2" '$1 == k {print $2}' "$out/$1"; }
echo "== against the targets =="
awk -v f5="$(value 5000 fast_median_s)" -v f20="$(value 20000 fast_median_s)" \
    -v c5="$(value 5000 fast_cpu_median_s)" -v c20="$(value 20000 fast_cpu_median_s)" \
    -v s5="$(value 5000 speedup)" -v i5="$(value 5000 nothing_due_median_s)" \
    -v m20="$(value 20000 peak_rss_mb)" -v d20="$(value 20000 nothing_due_vs_find)" \
    -v x20="$(value 20000 shared_include_exactly_its_pages)" 'BEGIN {
  printf "5,000 pages:            %.3f s (target < 1 s)\n", f5
  printf "speed-up at 5,000:      %.0fx (target >= 50x)\n", s5
  printf "nothing due at 5,000:   %.4f s (target < 0.1 s)\n", i5
  printf "20,000 / 5,000:         %.2fx elapsed, %.2fx processor time (target <= 4.5x)\n", f20 / f5, c20 / c5
  printf "peak memory at 20,000:  %.1f MB (target < 200 MB)\n", m20
  printf "nothing due at 20,000:  %.2fx a find over the sources (target <= 1.5x)\n", d20
  printf "shared include changed: exactly its pages regenerated: %s\n", x20
}'
