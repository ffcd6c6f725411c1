#!/usr/bin/env bash
# Prints a 1 MB, a 10 MB and a 100 MB text file to PDF and reports time, pages and peak
# memory of each: the memory should stay about the same while the pages grow a hundredfold.
#
#   bench/print_text.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build (a Release build with the benchmarks). The files are made
# on first use in PRINT_DIR (default /tmp/mirel-print-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bin=$build/bench/bench_print_text
dir=${PRINT_DIR:-/tmp/mirel-print-bench}

if [ ! -x "$bin" ]; then
  echo "no $bin: build first (cmake --build $build --target bench_print_text)" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
mkdir -p "$dir"
printf "%8s %10s %10s %14s\n" "MB" "ms" "pages" "peak RSS MB"
for mb in 1 10 100; do
  file=$dir/text-${mb}mb.log
  [ -f "$file" ] || "$bin" generate "$file" "$mb"
  read -r ms pages kb < <("$bin" pdf "$file" "$dir/out-${mb}mb.pdf")
  printf "%8s %10s %10s %14.1f\n" "$mb" "$ms" "$pages" "$(echo "$kb / 1024" | bc -l)"
  rm -f "$dir/out-${mb}mb.pdf"
done
