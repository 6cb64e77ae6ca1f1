#!/usr/bin/env bash
# Runs every benchmark program of a Release build and prints one table of the ratios they
# report (each operation's time over the same work done straight with SQLite, from the
# medians of the repetitions), with the aim beside each and whether it is met.
#
#   bench/run.sh [build-dir] [program ...]
#
# build-dir: a Release build with -DZANDREL_BENCH=ON (default build/release). Programs:
# bench_browse, bench_contacts, ... (default every one). REPS: repetitions of each
# benchmark (default 3). Each program's whole output goes to $OUT (default a new folder
# in TMPDIR); the data files go to a folder of each run under TMPDIR.
set -euo pipefail

build=${1:-build/release}
shift || true
reps=${REPS:-3}
out=${OUT:-$(mktemp -d "${TMPDIR:-/tmp}/zr-bench-out.XXXX")}
mkdir -p "$out"

if [ $# -gt 0 ]; then
  programs=("$@")
else
  programs=()
  for p in "$build"/bench/bench_*; do
    [ -x "$p" ] && programs+=("$(basename "$p")")
  done
fi
[ ${#programs[@]} -gt 0 ] || { echo "no benchmark programs in $build/bench" >&2; exit 1; }

failed=()
for p in "${programs[@]}"; do
  echo "== $p (output in $out/$p.txt)" >&2
  if ! "$build/bench/$p" --benchmark_repetitions="$reps" --benchmark_display_aggregates_only=true \
       --benchmark_color=false >"$out/$p.txt" 2>"$out/$p.err"; then
    failed+=("$p")
    echo "   $p ended with an error; see $out/$p.err" >&2
  fi
  grep -h "ERROR OCCURRED" "$out/$p.txt" >&2 || true
done

# One table: program, what is compared, the ratio, the aim, met or not.
echo
echo "| program | work | ratio | aim | |"
echo "|---|---|---:|---:|---|"
for p in "${programs[@]}"; do
  awk -v prog="$p" '
    /^ratio / {
      value = $2; aim = $4
      what = $0; sub(/^ratio +[^ ]+ +aim +[^ ]+ +/, "", what)
      met = (value == "-") ? "not measured" : (value + 0 <= aim + 0 ? "within" : "OVER")
      printf "| %s | %s | %s | %s | %s |\n", prog, what, value, aim, met
    }' "$out/$p.txt"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo
  echo "did not run to their end: ${failed[*]}"
  exit 1
fi
