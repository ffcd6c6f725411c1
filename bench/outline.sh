#!/usr/bin/env bash
# The outline of a 1,000,000-line, 100 MB log file through the core of FillAutoContents,
# beside `wc -l` and `grep -c ''` on the same file in the same run; then find-all of a
# common word on the same file (search and marking, as the window does it).
#
#   bench/outline.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build (a Release build with the benchmarks), RUNS to 5. The test file
# is OUTLINE_FILE (default /tmp/mirel-outline-100mb.log), made on first use.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
bin=$build/bench/bench_outline
file=${OUTLINE_FILE:-/tmp/mirel-outline-100mb.log}
word=${OUTLINE_WORD:-request}

if [ ! -x "$bin" ]; then
  echo "no $bin: build first (cmake --build $build --target bench_outline)" >&2
  exit 1
fi
[ -f "$file" ] || "$bin" generate "$file"
export QT_QPA_PLATFORM=offscreen LC_ALL=C

cat "$file" > /dev/null   # every contender starts from a warm page cache
echo "file: $file, $(stat -c %s "$file") bytes, $(wc -l < "$file") lines, $runs runs each; $(nproc) cores; LC_ALL=C"

results=$(mktemp)
out=$(mktemp)
trap 'rm -f "$results" "$out"' EXIT
# Output goes to a file: GNU grep stops at the first match when it writes to /dev/null.
timed() {  # name command...: one line "name ms"
  local name=$1; shift
  local start end
  start=$(date +%s%N)
  "$@" > "$out"
  end=$(date +%s%N)
  awk -v n="$name" -v ns=$((end - start)) 'BEGIN { printf "%s %.1f\n", n, ns / 1e6 }' >> "$results"
}
for ((i = 1; i <= runs; i++)); do
  timed wc wc -l "$file"
  timed grep grep -c '' "$file"
  "$bin" outline "$file" | awk '{ print "outline-core", $2; print "entries", $3 }' >> "$results"
  timed outline-process "$bin" outline "$file"
  "$bin" findall "$file" "$word" 2> /dev/null | awk '{ print "findall", $2; print "marked", $3 }' >> "$results"
done

awk -v word="$word" '
  { n[$1]++; v[$1, n[$1]] = $2 }
  function median(m,   a, i, j, t, c) {
    c = n[m]
    for (i = 1; i <= c; i++) a[i] = v[m, i]
    for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return (c % 2) ? a[(c + 1) / 2] : (a[c / 2] + a[c / 2 + 1]) / 2
  }
  END {
    printf "%-28s %10s\n", "", "median ms"
    printf "%-28s %10.1f\n", "wc -l", median("wc")
    printf "%-28s %10.1f\n", "grep -c \x27\x27", median("grep")
    printf "%-28s %10.1f   (%d entries)\n", "outline (core)", median("outline-core"), v["entries", 1]
    printf "%-28s %10.1f\n", "outline (whole process)", median("outline-process")
    printf "%-28s %10.1f   (%d occurrences of \"%s\" marked)\n", "find all (search + marks)", median("findall"), v["marked", 1], word
    printf "\noutline / grep -c \x27\x27: %.2fx (goal <= 3x)\n", median("outline-core") / median("grep")
    printf "outline / wc -l:      %.2fx\n", median("outline-core") / median("wc")
  }' "$results"
