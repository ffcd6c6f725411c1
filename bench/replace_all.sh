#!/usr/bin/env bash
# Replace All of a common word (100,000 occurrences) in a 100 MB text beside
# sed 's/zebra/giraffe/g' > file, in one run. Both sides read the file and write the result
# to another; sed runs with LC_ALL=C, its fastest. Medians of RUNS runs; the ratio is ours
# over sed's.
#
#   bench/replace_all.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build (a Release build with the benchmarks), RUNS to 3. The test file
# is REPLACE_ALL_FILE (default /tmp/mirel-replace-100mb.txt), made on first use.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
bin=$build/bench/bench_replace_all
file=${REPLACE_ALL_FILE:-/tmp/mirel-replace-100mb.txt}

if [ ! -x "$bin" ]; then
  echo "no $bin: build first (cmake --build $build --target bench_replace_all)" >&2
  exit 1
fi
[ -f "$file" ] || "$bin" generate "$file" 100
out=$(mktemp)
results=$(mktemp)
trap 'rm -f "$out" "$results"' EXIT
cat "$file" > /dev/null   # both start from a warm page cache
echo "file: $file, $(stat -c %s "$file") bytes, $(grep -c zebra "$file") occurrences, $runs runs each; $(nproc) cores"

for ((i = 1; i <= runs; i++)); do
  line=$("$bin" "$file" "$out" zebra giraffe 2>/dev/null | tail -1)
  ours=$(echo "$line" | sed -E 's/.*total_ms=([0-9.]+) replace_ms=([0-9.]+).*/\1 \2/')
  start=$(date +%s%N)
  LC_ALL=C sed 's/zebra/giraffe/g' "$file" > "$out"
  end=$(date +%s%N)
  echo "$ours $(( (end - start) / 1000000 ))" >> "$results"
done

sort -n "$results" | awk '
  { t[NR] = $1; r[NR] = $2; s[NR] = $3 }
  END {
    m = int((NR + 1) / 2)
    printf "%-34s %10s\n", "", "ms"
    printf "%-34s %10.0f\n", "Replace All, file to file", t[m]
    printf "%-34s %10.0f\n", "Replace All, text already in", r[m]
    printf "%-34s %10.0f\n", "sed s/zebra/giraffe/g > file", s[m]
    printf "ratio (file to file over sed): %.2f\n", t[m] / s[m]
  }'
