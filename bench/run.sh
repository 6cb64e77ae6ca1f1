#!/usr/bin/env bash
# Runs every benchmark program of a Release build and prints one table of the ratios they
# report (each operation's time over the same work done straight with SQLite, from the
# medians of the repetitions), with the aim beside each and whether it is met.
#
#   bench/run.sh [build-dir] [program ...]
#
# build-dir: a Release build with -DZANDREL_BENCH=ON (default build/release). Programs:
# bench_browse, bench_contacts, ... (default every one). REPS: repetitions of each
# benchmark (default 3). FILTER: a --benchmark_filter for every program given (a leading
# "-" leaves out what it matches: FILTER=-/1000000 bench/run.sh build/release bench_csv
# skips the half-hour import). Each program's whole output goes to $OUT (default a new
# folder in TMPDIR); the data files go to a folder of each run under TMPDIR.
set -euo pipefail

build=${1:-build/release}
shift || true
reps=${REPS:-3}
filter=()
[ -n "${FILTER:-}" ] && filter=(--benchmark_filter="$FILTER")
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
       --benchmark_color=false "${filter[@]}" >"$out/$p.txt" 2>"$out/$p.err"; then
    failed+=("$p")
    echo "   $p ended with an error; see $out/$p.err" >&2
  fi
  grep -h "ERROR OCCURRED" "$out/$p.txt" >&2 || true
done

# One table: program, what is compared, the ratio, the aim, met or not. A list event is
# judged by its time less one event round trip over its bare side, and a list operation's
# growth from 10,000 to 1,000,000 names over the bare side's own growth: where those rows
# are there, the plain ratio beside them is shown, not judged.
echo
echo "| program | work | ratio | aim | |"
echo "|---|---|---:|---:|---|"
for p in "${programs[@]}"; do
  awk -v prog="$p" '
    function what_of(line) { sub(/^ratio +[^ ]+ +aim +[^ ]+ +/, "", line); return line }
    function key_of(what,   name, n) {
      name = what; sub(/[ ,;].*/, "", name)
      n = ""
      if (match(what, /(^|[^0-9,])[0-9]+ names/)) { n = substr(what, RSTART, RLENGTH); gsub(/[^0-9]/, "", n) }
      return name "@" n
    }
    NR == FNR {
      if ($0 ~ /^ratio / && $0 ~ /less one event round trip/) judged[key_of(what_of($0))] = 1
      if ($0 ~ /^ratio / && $0 ~ /over the bare side.s own growth/) { g = what_of($0); sub(/,.*/, "", g); grown[g] = 1 }
      next
    }
    /^ratio / {
      value = $2; aim = $4
      what = what_of($0)
      first = what; sub(/,.*/, "", first)
      if ((what !~ /less one event round trip/ && what !~ / over 10,000/ && key_of(what) in judged) ||
          (what ~ /names over 10,000(;|$)/ && first in grown))
        met = "shown"
      else
        met = (value == "-") ? "not measured" : (value + 0 <= aim + 0 ? "within" : "OVER")
      printf "| %s | %s | %s | %s | %s |\n", prog, what, value, aim, met
    }' "$out/$p.txt" "$out/$p.txt"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo
  echo "did not run to their end: ${failed[*]}"
  exit 1
fi
