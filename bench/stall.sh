#!/usr/bin/env bash
# How long the window stops answering: runs the real main window offscreen through entering
# a folder of 100,000 files, typing a pattern there, opening and saving a 1 GB text file,
# typing in a file of one 50 MB line and going to the end of 40 MB of C in colour, while a
# 5 ms heartbeat on the window's thread records the longest gap (bench_stall). Prints each
# scenario's longest stall and total time.
#
#   bench/stall.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build (a Release build with the benchmarks), RUNS to 3. The test data
# is made once in STALL_DATA (default /tmp/mirel-stall): about 1.2 GB, never in the checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
data=${STALL_DATA:-/tmp/mirel-stall}

if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIREL_BUILD_TESTS=OFF >/dev/null
fi
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
  echo "warning: $build is not a Release build; the figures will be slow" >&2
fi
cmake --build "$build" --target bench_stall bench_load_text -- -j1 >/dev/null

mkdir -p "$data"
# 100,000 files, one in ten "*.txt", a third of them 1 KB; extensions all lower case so
# that "*.txt" means the same whether patterns heed case or not.
if [[ ! -f $data/files/.complete ]]; then
  rm -rf "$data/files"
  mkdir "$data/files"
  awk 'BEGIN {
    split("txt log c h cpp md dat ini csv xml", ext, " ")
    for (i = 0; i < 100000; i++) {
      name = (i % 7 == 0 ? "notes " : "file") i "." ext[i % 10 + 1]
      print name > "/dev/stdout"
      if (i % 3 == 0) print name > "/dev/stderr"
    }
  }' >"$data/names" 2>"$data/sized"
  (cd "$data/files" && xargs -d '\n' -a "$data/names" touch)
  (cd "$data/files" && xargs -d '\n' -a "$data/sized" truncate -s 1K)
  rm "$data/names" "$data/sized"
  touch "$data/files/.complete"   # hidden: the file list leaves it out
fi
# A 1 GB log file, lines of 80 to 120 characters.
[[ -f $data/big.log ]] || "$build/bench/bench_load_text" generate "$data/big.log" 1024
# One line of 50 MB, no line break.
if [[ ! -f $data/line.txt ]]; then
  head -c 39321600 /dev/urandom | base64 -w0 >"$data/line.tmp"
  mv "$data/line.tmp" "$data/line.txt"
fi
# 40 MB of C source, below the size that stays plain.
if [[ ! -f $data/big.c ]]; then
  awk 'BEGIN {
    for (i = 0; size < 41943040; i++) {
      block = sprintf("/* Step %d of the table. */\nstatic int step_%d(int value)\n{\n    return value * %d + 1; // next\n}\n\n", i, i, i)
      printf "%s", block
      size += length(block)
    }
  }' >"$data/big.c"
fi
cat "$data/big.log" "$data/line.txt" "$data/big.c" >/dev/null   # a warm page cache for every run

echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $runs runs, data in $data"
export QT_QPA_PLATFORM=offscreen
out=$(mktemp)
trap 'rm -f "$out"' EXIT
nice "$build/bench/bench_stall" "$data" "$runs" 2> >(grep -v -e '^QStandardPaths' -e 'does not support raise' >&2) | tee "$out"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
awk '/^median / {
  split($3, s, "="); split($4, t, "=")
  printf "  %-8s longest stall %10.1f ms   total %10.1f ms\n", $2, s[2], t[2]
}' "$out"
