#!/usr/bin/env bash
# Builds a directory of 100,000 files and lists and counts it through the code of the file
# list and the status bar (bench_list_files), then times `ls -f DIR | wc -l` on the same
# directory in the same run and prints the ratio of the medians.
#
# Usage: bench/list_files.sh [RUNS]     (default 7 runs; BUILD_DIR defaults to build/)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-7}
BUILD_DIR=${BUILD_DIR:-build}
FILES=100000

if [[ ! -f $BUILD_DIR/CMakeCache.txt ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIREL_BUILD_TESTS=OFF >/dev/null
fi
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$BUILD_DIR/CMakeCache.txt"; then
  echo "warning: $BUILD_DIR is not a Release build; the figures will be slow" >&2
fi
cmake --build "$BUILD_DIR" --target bench_list_files >/dev/null
BENCH=$BUILD_DIR/bench/bench_list_files

WORK=$(mktemp -d "${TMPDIR:-/tmp}/mirel-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
DIR=$WORK/files
mkdir "$DIR"

# Names of every kind the browser meets: extensions in both cases, blanks, non-ASCII
# letters and the characters that mean something in other wildcard dialects.
awk -v n="$FILES" 'BEGIN {
  split("txt log c h cpp md dat TXT LOG ini", ext, " ")
  for (i = 0; i < n - 5; i++) {
    e = ext[i % 10 + 1]
    if (i % 7 == 0)       name = "notes " i "." e
    else if (i % 11 == 0) name = "résumé_" i "." e
    else if (i % 13 == 0) name = "[draft] #" i " 100%." e
    else                  name = "file" i "." e
    print name > "/dev/stdout"
    if (i % 3 == 0) print name > "/dev/stderr"
  }
}' >"$WORK/names" 2>"$WORK/sized"
(cd "$DIR" && xargs -d '\n' -a "$WORK/names" touch)
(cd "$DIR" && xargs -d '\n' -a "$WORK/sized" truncate -s 1K)
for i in 1 2 3 4 5; do truncate -s 3G "$DIR/big image $i.iso"; done  # sparse, past 2 GB
for i in $(seq 1 10); do mkdir "$DIR/folder $i"; touch "$DIR/.hidden$i"; done

echo "directory: $(find "$DIR" -maxdepth 1 -type f ! -name '.*' | wc -l) files in $DIR"
OUT=$("$BENCH" "$DIR" "$RUNS")
echo "$OUT"
read -r OURS_ALL OURS_TWO < <(echo "$OUT" | sed -n 's/^median_ms all=\([0-9.]*\) two=\([0-9.]*\)$/\1 \2/p')

# The standard tools on the same directory, timed the same way: `ls -f` reads the names
# only; `find -printf %s` also reads every size, which the count of the status bar needs.
median_ms() {
  "$@" >/dev/null  # the same warm cache the benchmark had
  local times=() start end
  for ((run = 0; run < RUNS; run++)); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=("$(((end - start) / 1000))")
  done
  printf '%s\n' "${times[@]}" | sort -n |
    awk '{ v[NR] = $1 } END { printf "%.1f", ((NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) / 1000 }'
}
ls_names() { ls -f "$DIR" | wc -l; }
find_sizes() { find "$DIR" -maxdepth 1 -type f ! -name '.*' -printf '%s\n' | wc -l; }
LS=$(median_ms ls_names)
FIND=$(median_ms find_sizes)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

echo
echo "median of $RUNS runs, $(nproc) cores:"
printf '  list + count "*.*"          %8.1f ms   %5sx ls -f\n' "$OURS_ALL" "$(ratio "$OURS_ALL" "$LS")"
printf '  list + count "*.txt;*.log"  %8.1f ms   %5sx ls -f\n' "$OURS_TWO" "$(ratio "$OURS_TWO" "$LS")"
printf '  ls -f DIR | wc -l           %8.1f ms\n' "$LS"
printf '  find DIR -printf %%s | wc -l %8.1f ms   (reads every size, as the count does)\n' "$FIND"
