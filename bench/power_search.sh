#!/usr/bin/env bash
# The power search over a real source tree, beside grep and ripgrep on the same files in the
# same run. The tree is Debian's linux-source-6.1, unpacked under /tmp (outside the
# repository); the path list holds every directory of it, each searched non-recursively, so
# the file set equals a recursive search of the tree. The sums of the counts are compared.
#
# Usage: bench/power_search.sh [BUILD_DIR] [RUNS]   (defaults: build-bench, 5 runs)
#        TREE=/some/tree bench/power_search.sh      to use another tree instead
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build-bench}
RUNS=${2:-5}
WORK=${WORK:-/tmp/mirel-linux}
export LC_ALL=C.UTF-8

if [[ -z ${TREE:-} ]]; then
  TREE=$WORK/linux-source-6.1
  if [[ ! -d $TREE ]]; then
    if [[ ! -f /usr/src/linux-source-6.1.tar.xz ]]; then
      apt-get install -y --no-install-recommends linux-source-6.1
    fi
    mkdir -p "$WORK"
    tar -xJf /usr/src/linux-source-6.1.tar.xz -C "$WORK"
    # grep -r and rg pass symbolic links to files by, while a path list search takes a link
    # to a file like the file: the few links to sources go, so all three see the same files.
    find "$TREE" -type l \( -name '*.c' -o -name '*.h' \) -delete
  fi
fi
# Neither grep nor rg is installed here for anything but this comparison.
command -v rg >/dev/null || apt-get install -y --no-install-recommends ripgrep

PATHLIST=$WORK/pathlist.pth
find "$TREE" -type d ! -path '*/.*' >"$PATHLIST"

if [[ ! -f $BUILD_DIR/CMakeCache.txt ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIREL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" --target bench_power_search --parallel "${JOBS:-1}" >/dev/null  # JOBS=n to build faster
BENCH=$BUILD_DIR/bench/bench_power_search

median_ms() {
  local times=() start end
  "$@" # warm cache
  for ((run = 0; run < RUNS; run++)); do
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    times+=("$(((end - start) / 1000))")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.0f", v[int((NR + 1) / 2)] / 1000 }'
}
# GNU grep stops at the first match when its output is /dev/null: every tool writes a file.
OUT=$WORK/out
grep_c() { grep -rcF "$@" --include='*.c' --include='*.h' "$TREE" >"$OUT" || true; }
grep_n() { grep -rnF "$@" --include='*.c' --include='*.h' "$TREE" >"$OUT" || true; }
rg_c() { rg -cF "$@" -g '*.c' -g '*.h' "$TREE" >"$OUT" || true; }
rg_n() { rg -nF "$@" -g '*.c' -g '*.h' "$TREE" >"$OUT" || true; }
sum_counts() { awk -F: '{ s += $NF } END { print s + 0 }' "$OUT"; }  # rg -c leaves out files without a match
ours() { "$BENCH" --text "$1" --patterns '*.c;*.h' --pathlist "$PATHLIST" --form "$2" ${3:+$3} --runs "$RUNS"; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2" | head -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# One row of the table from OURS_MS, GREP_MS, RG_MS and the three counts.
print_row() {
  local same
  same=$([[ $OURS_LINES == "$GREP_SUM" && $OURS_LINES == "$RG_SUM" ]] && echo "equal ($OURS_LINES)" ||
    echo "DIFFER ours=$OURS_LINES grep=$GREP_SUM rg=$RG_SUM")
  printf '%-44s %10s %10s %10s %8s %8s %s\n' "$1" "$OURS_MS" "$GREP_MS" \
    "$RG_MS" "$(ratio "$OURS_MS" "$GREP_MS")" "$(ratio "$OURS_MS" "$RG_MS")" "$same"
}

echo "tree: $TREE ($(wc -l <"$PATHLIST") directories in the path list), locale $LC_ALL, $(nproc) cores"
echo "our threads: $(nproc) (one a core); rg picks its own (one a core); grep has one"
printf '%-44s %10s %10s %10s %8s %8s %s\n' workload ours_ms grep_ms rg_ms x_grep x_rg counts
for needle in static wakeup_preempt; do
  for mode in "" -i; do
    for form in details lines; do
      OURS=$(ours "$needle" "$form" "${mode:+--ignore-case}")
      OURS_MS=$(field median_ms "$OURS")
      OURS_LINES=$(field matching_lines "$OURS")
      if [[ $form == details ]]; then
        GREP_MS=$(median_ms grep_c $mode "$needle")
        GREP_SUM=$(sum_counts)
        RG_MS=$(median_ms rg_c $mode "$needle")
        RG_SUM=$(sum_counts)
      else
        GREP_MS=$(median_ms grep_n $mode "$needle")
        GREP_SUM=$(wc -l <"$OUT")
        RG_MS=$(median_ms rg_n $mode "$needle")
        RG_SUM=$(wc -l <"$OUT")
      fi
      print_row "$form ${mode:-case-sensitive} '$needle'"
    done
  done
done

# Regular expressions: the same counts beside grep -E and rg, which read these patterns alike.
grep_ce() { grep -rcE "$@" --include='*.c' --include='*.h' "$TREE" >"$OUT" || true; }
grep_ne() { grep -rnE "$@" --include='*.c' --include='*.h' "$TREE" >"$OUT" || true; }
rg_ce() { rg -c "$@" -g '*.c' -g '*.h' "$TREE" >"$OUT" || true; }
rg_ne() { rg -n "$@" -g '*.c' -g '*.h' "$TREE" >"$OUT" || true; }
for pattern in 'static (inline )?int [a-z_]+\(' '^#define [A-Z_]+_H$'; do
  for form in details lines; do
    OURS=$(ours "$pattern" "$form" --regex)
    OURS_MS=$(field median_ms "$OURS")
    OURS_LINES=$(field matching_lines "$OURS")
    if [[ $form == details ]]; then
      GREP_MS=$(median_ms grep_ce "$pattern"); GREP_SUM=$(sum_counts)
      RG_MS=$(median_ms rg_ce "$pattern"); RG_SUM=$(sum_counts)
    else
      GREP_MS=$(median_ms grep_ne "$pattern"); GREP_SUM=$(wc -l <"$OUT")
      RG_MS=$(median_ms rg_ne "$pattern"); RG_SUM=$(wc -l <"$OUT")
    fi
    print_row "$form regex '$pattern'"
  done
done
