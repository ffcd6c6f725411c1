#!/usr/bin/env bash
# Opening a 100 MB log file: the text area against a bare QScintilla load of the same bytes
# (as it comes, and with its change notices off) and `wc -l`, in one run. Each load runs in
# a fresh process so its peak memory is its own; after the load each also types a key at the
# end of the text, the costliest place for an editor that counts characters from the start.
#
#   bench/load_text.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build (a Release build with the benchmarks), RUNS to 5. The test file
# is LOAD_TEXT_FILE (default /tmp/mirel-load-100mb.log), made on first use.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
bin=$build/bench/bench_load_text
file=${LOAD_TEXT_FILE:-/tmp/mirel-load-100mb.log}

if [ ! -x "$bin" ]; then
  echo "no $bin: build first (cmake --build $build --target bench_load_text)" >&2
  exit 1
fi
[ -f "$file" ] || "$bin" generate "$file" 100
export QT_QPA_PLATFORM=offscreen

bytes=$(stat -c %s "$file")
lines=$(wc -l < "$file")
cat "$file" > /dev/null   # every contender starts from a warm page cache
echo "file: $file, $bytes bytes, $lines lines, $runs runs each; $(nproc) cores"

results=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$results" "$errors"' EXIT
# Qt's start-up chatter stays out of the table; a failing load shows it.
measure() {
  "$bin" "$1" "$file" >> "$results" 2> "$errors" || { cat "$errors" >&2; exit 1; }
}
for ((i = 1; i <= runs; i++)); do
  start=$(date +%s%N)
  wc -l "$file" > /dev/null
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "wc %.1f 0 0 0 0 0\n", ns / 1e6 }' >> "$results"
  measure bare
  measure bare-quiet
  measure textarea
done

awk -v bytes="$bytes" '
  { n[$1]++; load[$1, n[$1]] = $2; paint[$1, n[$1]] = $3; before[$1, n[$1]] = $4; peak[$1, n[$1]] = $5; key[$1, n[$1]] = $7 }
  function median(a, m, k,   v, i, j, t, c) {
    c = n[m]
    for (i = 1; i <= c; i++) v[i] = a[m, i]
    for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return (c % 2) ? v[(c + 1) / 2] : (v[c / 2] + v[c / 2 + 1]) / 2
  }
  END {
    mb = bytes / 1048576
    printf "%-11s %10s %10s %10s %10s %10s %14s\n", "", "load ms", "paint ms", "peak MB", "peak/MB", "load MB/s", "key at end ms"
    split("wc bare bare-quiet textarea", order, " ")
    for (o = 1; o <= 4; o++) {
      m = order[o]
      l = median(load, m); p = median(paint, m); pk = median(peak, m) / 1024; k = median(key, m)
      if (m == "wc") printf "%-11s %10.1f %10s %10s %10s %10.0f %14s\n", m, l, "-", "-", "-", mb / (l / 1000), "-"
      else printf "%-11s %10.1f %10.1f %10.1f %10.2f %10.0f %14.1f\n", m, l, p, pk, pk / mb, mb / (l / 1000), k
      med[m] = l; pkm[m] = pk
    }
    printf "\ntextarea / bare load:       %.2fx (goal <= 1.5x)\n", med["textarea"] / med["bare"]
    printf "textarea / bare-quiet load: %.2fx\n", med["textarea"] / med["bare-quiet"]
    printf "textarea / wc -l:           %.1fx\n", med["textarea"] / med["wc"]
    printf "bare / wc -l:               %.1fx\n", med["bare"] / med["wc"]
    printf "textarea peak memory: %.2f x file size (goal <= 6x); bare: %.2f x\n", pkm["textarea"] / mb, pkm["bare"] / mb
  }' "$results"
