#!/usr/bin/env bash
# Runs one scenario with the real program in a fresh data folder.
#   run_scenario.sh ZANDREL PREP PLFWRITE SCENARIO
# Lines of the scenario that start with "#@" prepare the folder first:
#   #@ plf "Name"            the branding file (written by plfwrite when it is built)
#   #@ create FILE           an empty data file
#   #@ damage-keys FILE      the file's keys need a rebuild
#   #@ hold FILE SECONDS     another process holds the file locked while the scenario starts
# Lines that start with "#=" check the folder afterwards:
#   #= exists FILE.KVD       the program left this file
set -euo pipefail
zandrel="$1" prep="$2" plfwrite="$3" scenario="$(realpath "$4")"
data="$(mktemp -d)"
holder=""
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
cd "$data"
while IFS= read -r line; do
  eval "set -- ${line#\#@}"
  case "$1" in
    plf)
      if [ -x "$plfwrite" ]; then "$plfwrite" --name "$2" PLF.KVD; else "$prep" plf "$2"; fi ;;
    hold)
      "$prep" hold "$2" "$3" held.flag &
      holder=$!
      for _ in $(seq 100); do [ -f held.flag ] && break; sleep 0.05; done
      [ -f held.flag ] || { echo "the lock was not taken"; exit 1; } ;;
    *) "$prep" "$@" ;;
  esac
done < <(grep '^#@' "$scenario" || true)
"$zandrel" --scenario "$scenario"
while IFS= read -r line; do
  eval "set -- ${line#\#=}"
  case "$1" in
    exists) [ -e "$2" ] || { echo "FAIL $2 was not left in the data folder"; exit 1; } ;;
    *) echo "unknown check: $1"; exit 1 ;;
  esac
done < <(grep '^#=' "$scenario" || true)
