#!/usr/bin/env bash
# The Format menu's heaviest tools on a 100 MB, 1,000,000-line text beside the standard tool
# that does the same, in one run:
#   DeleteLines mode 0      grep -vF ERROR
#   TrimLines both          sed 's/^ *//;s/ *$//'
#   RemoveDuplicateLines    awk '!seen[$0]++'
#   ConvertCase upper       tr a-z A-Z
# Each side reads the file and writes its result to another; the standard tools run with
# LC_ALL=C, their fastest. Medians of RUNS runs; the ratio is ours over theirs.
#
#   bench/format_tools.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build (a Release build with the benchmarks), RUNS to 3. The test file
# is FORMAT_TOOLS_FILE (default /tmp/mirel-format-100mb.log), made on first use.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
bin=$build/bench/bench_format_tools
file=${FORMAT_TOOLS_FILE:-/tmp/mirel-format-100mb.log}

if [ ! -x "$bin" ]; then
  echo "no $bin: build first (cmake --build $build --target bench_format_tools)" >&2
  exit 1
fi
[ -f "$file" ] || "$bin" generate "$file" 100
out=$(mktemp)
results=$(mktemp)
trap 'rm -f "$out" "$results"' EXIT
cat "$file" > /dev/null   # every contender starts from a warm page cache
echo "file: $file, $(stat -c %s "$file") bytes, $(wc -l < "$file") lines, $runs runs each; $(nproc) cores"

# ms of one shell command
timed() {
  local start end
  start=$(date +%s%N)
  LC_ALL=C bash -c "$1"
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
ours() {  # tool [pattern] -> "total transform"
  local line
  if [ "$1" = dedupe ]; then cp "$file" "$out"; fi
  line=$("$bin" "$1" "$file" "$out" ${2:-} 2>/dev/null | tail -1)
  echo "$line" | sed -E 's/.*total_ms=([0-9.]+) transform_ms=([0-9.]+)/\1 \2/'
}

for ((i = 1; i <= runs; i++)); do
  echo "deletelines $(ours deletelines ERROR) $(timed "grep -vF ERROR '$file' > '$out'")" >> "$results"
  echo "trim $(ours trim) $(timed "sed 's/^ *//;s/ *\$//' '$file' > '$out'")" >> "$results"
  echo "dedupe $(ours dedupe) $(timed "awk '!seen[\$0]++' '$file' > '$out'")" >> "$results"
  echo "upper $(ours upper) $(timed "tr a-z A-Z < '$file' > '$out'")" >> "$results"
done

awk '
  { n[$1]++; total[$1, n[$1]] = $2; work[$1, n[$1]] = $3; std[$1, n[$1]] = $4 }
  function median(a, m,   v, i, j, t, c) {
    c = n[m]
    for (i = 1; i <= c; i++) v[i] = a[m, i]
    for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return (c % 2) ? v[(c + 1) / 2] : (v[c / 2] + v[c / 2 + 1]) / 2
  }
  END {
    split("deletelines trim dedupe upper", order, " ")
    split("grep -vF|sed|awk !seen|tr a-z A-Z", names, "|")
    split("DeleteLines mode 0|TrimLines both|RemoveDuplicateLines|ConvertCase upper", ourNames, "|")
    printf "%-22s %12s %14s %-12s %10s %8s\n", "tool", "file ms", "in memory ms", "standard", "its ms", "ratio"
    for (o = 1; o <= 4; o++) {
      m = order[o]
      t = median(total, m); w = median(work, m); s = median(std, m)
      printf "%-22s %12.0f %14.0f %-12s %10.0f %8.2f\n", ourNames[o], t, w, names[o], s, t / s
    }
  }' "$results"
