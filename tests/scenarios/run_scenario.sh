#!/usr/bin/env bash
# Runs one scenario with the real program in a fresh data folder.
#   run_scenario.sh [--screenshots SHOT_CHECK] ZANDREL PREP PLFWRITE SCENARIO
# With --screenshots the windows are drawn off screen and saved as pictures, which the
# "#= picture" checks look at with SHOT_CHECK.
# Lines of the scenario that start with "#@" prepare the folder first:
#   #@ plf "Name"            the branding file (written by plfwrite when it is built)
#   #@ create FILE           an empty data file
#   #@ records FILE CSV      records from a comma-separated file beside the scenario, its first
#                            line naming the fields by label (see scenario_prep.cpp)
#   #@ many FILE N           N records, numbered in their first text field
#   #@ copy FILE             a copy of a file beside the scenario
#   #@ damage-keys FILE      the file's keys need a rebuild
#   #@ hold FILE SECONDS     another process holds the file locked while the scenario starts
#   #@ no-programs           the desktop has no calculator, file manager, word processor or
#                            opener (by default stand-ins for them are first on PATH)
#   #@ window PROC EQUATE gone|KIND
#                            the program runs installed with a damaged copy of its window
#                            definitions: PROC_RSC.json without the control EQUATE, or with
#                            it of another kind (a copy of the program in a folder of its own)
# Lines that start with "#=" check the run and the folder afterwards:
#   #= fails "TEXT"          the scenario must fail (exit status 1) with a FAIL line that
#                            holds TEXT: a scenario that shows an expectation can fail
#   #= exists FILE.KVD       the program left this file
#   #= picture "Title"       a picture of the window was saved and is not blank
#                            (checked only with --screenshots)
#   #= records FILE CSV      the data file holds exactly the records of the CSV beside the
#                            scenario (as "#@ records" adds them), every field equal
#   #= utf8 FILE             the file is UTF-8 with the byte-order mark
#   #= lines FILE N          the text file has N lines
#   #= then SCENARIO FILE... runs SCENARIO (a path beside this one) the same way, in a
#                            fresh data folder that holds copies of these FILEs of this one
#   #= record FILE L=V ...   a record of the file holds these values (by field label)
#   #= no-record FILE L=V ...  no record of the file holds them all
set -euo pipefail
shotcheck=""
if [ "${1:-}" = "--screenshots" ]; then
  shotcheck="$2"
  shift 2
fi
zandrel="$1" prep="$2" plfwrite="$3" scenario="$(realpath "$4")"
sources="$(dirname "$(realpath "$0")")/../.."
data="$(mktemp -d)"
# The desktop's programs, as the program looks them up on PATH: stand-ins that do nothing.
programs="$(mktemp -d)"
for p in gnome-calculator xdg-open libreoffice; do
  printf '#!/bin/sh\nexit 0\n' > "$programs/$p"
  chmod +x "$programs/$p"
done
path="$programs:$PATH"
holder=""
installed=""
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null || true
  rm -rf "$data" "$programs" ${installed:+"$installed"}
}
trap cleanup EXIT
cd "$data"
# Files handed on by the scenario before this one ("#= then").
for f in ${ZR_CARRY_FILES:-}; do cp "$ZR_CARRY_FROM/$f" .; done
unset ZR_CARRY_FILES ZR_CARRY_FROM
while IFS= read -r line; do
  eval "set -- ${line#\#@}"
  case "$1" in
    plf)
      if [ -x "$plfwrite" ]; then "$plfwrite" --name "$2" PLF.KVD; else "$prep" plf "$2"; fi ;;
    hold)
      "$prep" hold "$2" "$3" held.flag &
      holder=$!
      # However long the holder takes to start: it says when it holds the file, or ends.
      until [ -f held.flag ]; do
        kill -0 "$holder" 2>/dev/null || [ -f held.flag ] || { echo "the lock was not taken"; exit 1; }
        sleep 0.05
      done ;;
    records) "$prep" records "$2" "$(dirname "$scenario")/$3" ;;
    copy) cp "$(dirname "$scenario")/$2" . ;;
    no-programs) rm -f "$programs"/*; path="$programs" ;;
    window)
      # The program reads the definitions installed beside it (share/zandrel/windows).
      if [ -z "$installed" ]; then
        installed="$(mktemp -d)"
        mkdir -p "$installed/bin" "$installed/share/zandrel"
        cp -r "$sources/windows" "$installed/share/zandrel/windows"
        cp "$zandrel" "$installed/bin/zandrel"
        zandrel="$installed/bin/zandrel"
      fi
      "$prep" window "$installed/share/zandrel/windows/$2_RSC.json" "$3" "$4" ;;
    *) "$prep" "$@" ;;
  esac
done < <(grep '^#@' "$scenario" || true)
status=0
if [ -n "$shotcheck" ]; then
  PATH="$path" QT_QPA_PLATFORM=offscreen "$zandrel" --scenario "$scenario" --screenshots "$data/shots" \
    > "$data/transcript.txt" || status=$?
else
  PATH="$path" "$zandrel" --scenario "$scenario" > "$data/transcript.txt" || status=$?
fi
cat "$data/transcript.txt"
fails="$(grep '^#= fails' "$scenario" || true)"
if [ -n "$fails" ]; then
  eval "set -- ${fails#\#=}"
  [ "$status" -eq 1 ] || { echo "FAIL the scenario was to fail with exit status 1, not $status"; exit 1; }
  grep '^FAIL' "$data/transcript.txt" | grep -qF -- "$2" ||
    { echo "FAIL the scenario did not fail with \"$2\""; exit 1; }
  echo "failed as it should"
elif [ "$status" -ne 0 ]; then
  exit "$status"
fi
while IFS= read -r line; do
  eval "set -- ${line#\#=}"
  case "$1" in
    fails) ;;
    exists) [ -e "$2" ] || { echo "FAIL $2 was not left in the data folder"; exit 1; } ;;
    record) shift; "$prep" has "$@" ;;
    no-record) shift; "$prep" lacks "$@" ;;
    picture)
      [ -n "$shotcheck" ] || continue
      # Named as the presenter names them: number, title and structure, each run of
      # other characters one "_".
      safe="$(printf '%s' "$2" | sed -E 's/[^A-Za-z0-9]+/_/g; s/^_+|_+$//g')"
      shots=("$data"/shots/[0-9][0-9][0-9]-"${safe:-window}"-*.png)
      [ -e "${shots[0]}" ] || { echo "FAIL no picture of the window \"$2\" was saved"; exit 1; }
      for shot in "${shots[@]}"; do "$shotcheck" "$shot"; done ;;
    records) "$prep" check-records "$2" "$(dirname "$scenario")/$3" ;;
    utf8) "$prep" utf8 "$2" ;;
    lines)
      n="$(wc -l < "$2")"
      [ "$n" -eq "$3" ] || { echo "FAIL $2 has $n lines, not $3"; exit 1; } ;;
    then)
      next="$(dirname "$scenario")/$2"
      shift 2
      ZR_CARRY_FROM="$data" ZR_CARRY_FILES="$*" \
        bash "$0" ${shotcheck:+--screenshots "$shotcheck"} "$zandrel" "$prep" "$plfwrite" "$next" ;;
    *) echo "unknown check: $1"; exit 1 ;;
  esac
done < <(grep '^#=' "$scenario" || true)
