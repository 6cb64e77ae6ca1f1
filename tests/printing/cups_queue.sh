#!/usr/bin/env bash
# Prints through a real print queue: a private print service (cupsd, its own folders and
# socket) with a PDF printer "Office" as its default, the program pointed at it with
# CUPS_SERVER. Labels, envelopes and checks are printed to the queue and, in a second
# run, to files; what the queue's PDF printer wrote must have the paper, the orientation
# and all its ink where the program drew it (compared as pictures by PAGE_COMPARE). A
# refused job, a stopped queue and a printer the service does not know must each be told
# to the user. With the service's daemon stopped (it takes questions and never answers),
# the destination window comes to rest within seconds, a file is printed all the same and a
# job is said not to be taken; a printer deleted after the window showed it is named, and
# nothing prints on the printer made the default meanwhile.
#   cups_queue.sh ZANDREL PREP PLFWRITE PAGE_COMPARE [KEEP_DIR]
# With KEEP_DIR the printed PDFs and PNG pictures of them are kept there for a look.
# Exits 77 (skipped) where the print service cannot run here, saying why.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zandrel="$1" prep="$2" plfwrite="$3" compare="$4" keep="${5:-}"
queue=Office

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAIL $*" >&2
  exit 1
}

# The PDF printer's backend runs as root only, and writes where its configuration in
# /etc/cups says; the queue's own configuration file is put there for the run.
[ "$(id -u)" -eq 0 ] || skip "the PDF printer's backend runs only for root, and this runs as $(id -un)"
for tool in cupsd lpadmin lpstat cupsreject cupsaccept cupsdisable cupsenable pdfinfo pdftoppm; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps.sh installs it)"
done
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x "$backend" ] && [ -f "$ppd" ] || skip "the PDF printer (printer-driver-cups-pdf) is not installed"
[ -w /etc/cups ] || skip "/etc/cups is not writable"

# The service's filters run as its own user, so its folders are outside the test's
# private temporary folder.
root="$(mktemp -d /tmp/zandrel-cups.XXXXXX)"
chmod 755 "$root"
name="zandrel-$(basename "$root" | cut -d. -f2)"
pdfconf="/etc/cups/cups-pdf-$name.conf"
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    # A stopped daemon acts on nothing until it is continued.
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -f "$pdfconf"
  rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root"/{etc/ppd,spool,cache,state,log,out,runs}
chmod 1777 "$root/out"
mkdir -m 1777 "$root/tmp"
cat > "$root/etc/cups-files.conf" <<EOF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
EOF
cat > "$root/etc/cupsd.conf" <<EOF
LogLevel info
Listen $root/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
printf 'Out %s\nAnonDirName %s\nSpool %s/tmp\nUserUMask 0022\n' "$root/out" "$root/out" "$root" > "$pdfconf"

cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" > "$root/log/cupsd.out" 2>&1 &
pid=$!
until [ -S "$root/cups.sock" ] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
[ -S "$root/cups.sock" ] || skip "cupsd did not start: $(tail -3 "$root/log/cupsd.out" "$root/log/error_log" 2>/dev/null)"

# The program and the tools see only this service and no user's own default printer.
export CUPS_SERVER="$root/cups.sock" HOME="$root"
unset LPDEST PRINTER
lpadmin -p "$queue" -E -v "cups-pdf:/$name" -P "$ppd" 2>/dev/null || skip "the queue could not be added"
lpadmin -d "$queue"
lpstat -d | grep -q "$queue" || fail "$queue is not the default printer"

# Runs a scenario of this folder in a data folder of $root/runs, its transcript kept.
run() {
  TMPDIR="$root/runs" bash "$here/../scenarios/run_scenario.sh" "$zandrel" "$prep" "$plfwrite" "$here/$1" \
    > "$root/$1.txt" 2>&1 || { cat "$root/$1.txt"; fail "the scenario $1 failed"; }
}
# Runs a scenario that waits for files ("wait for file"), in the background: each time it
# reaches the wait for FLAG (its transcript says so), ACTION runs and then FLAG is made in
# its folder. The times are kept in reached[FLAG] and made[FLAG] (seconds).
#   run_paced SCENARIO FLAG ACTION [FLAG ACTION ...]      (ACTION ":" does nothing)
declare -A reached made
run_paced() {
  local scn="$1" runner transcript="" flag
  shift
  TMPDIR="$root/runs" bash "$here/../scenarios/run_scenario.sh" "$zandrel" "$prep" "$plfwrite" "$here/$scn" \
    > "$root/$scn.txt" 2>&1 &
  runner=$!
  while [ $# -ge 2 ]; do
    flag="$1"
    until [ -n "$transcript" ] && grep -qF "> wait for file \"$flag\"" "$transcript" 2>/dev/null; do
      kill -0 "$runner" 2>/dev/null || { cat "$root/$scn.txt"; fail "$scn ended before it waited for $flag"; }
      transcript="$(ls "$root"/runs/*/transcript.txt 2>/dev/null | head -1 || true)"
      sleep 0.02
    done
    reached[$flag]="$EPOCHREALTIME"
    "$2"
    touch "$(dirname "$transcript")/$flag"
    made[$flag]="$EPOCHREALTIME"
    shift 2
  done
  wait "$runner" || { cat "$root/$scn.txt"; fail "the scenario $scn failed"; }
}
# Seconds from the moment FLAG was made to the one the scenario reached the wait for NEXT.
seconds_between() { awk -v a="${made[$1]}" -v b="${reached[$2]}" 'BEGIN { printf "%.1f", b - a }'; }
# The jobs a queue ever had, done or not.
jobs_of() { lpstat -W all -o "$1" 2>/dev/null | wc -l; }
# The daemon stopped: it still takes connections, and answers none of them.
stop_service() { kill -STOP "$pid"; }
continue_service() { kill -CONT "$pid"; }

# The transcript shows a message's text quoted, its own quotes escaped.
said() {
  grep -qF -- "${2//\"/\\\"}" "$root/$1.txt" || { cat "$root/$1.txt"; fail "$1 did not say: $2"; }
}
# Waits until the queue has printed everything it holds, however long the machine takes.
drained() {
  until [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the print service ended with jobs in its queue"
    sleep 0.1
  done
}
# The PDF the queue's printer wrote for the job of this title (it names its files by the
# job's title, blanks as "_", and adds some letters of its own before the job number).
printed() {
  local f
  f="$(ls "$root/out/${1// /_}"*-job_*.pdf 2>/dev/null | head -1)"
  [ -n "$f" ] || fail "the queue wrote no PDF for \"$1\" (it wrote: $(ls "$root/out"))"
  printf '%s' "$f"
}
# "W x H rot R" of the first page.
shape() {
  local info
  info="$(pdfinfo -f 1 -l 1 "$1")"
  printf '%s rot %s' "$(sed -n 's/^Page *1 size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 x \2/p' <<<"$info")" \
    "$(sed -n 's/^Page *1 rot: *\([0-9]*\).*/\1/p' <<<"$info")"
}
# The printed PDF has the pages of the drawn one, each with its ink where it was drawn.
same_pages() {
  local mine="$1" got="$2" stem
  stem="$root/$(basename "$mine" .pdf)"
  pdftoppm -r 100 -png "$mine" "$stem-drawn" 2>/dev/null
  pdftoppm -r 100 -png "$got" "$stem-printed" 2>/dev/null
  local drawn=("$stem"-drawn-*.png) printed=("$stem"-printed-*.png)
  [ "${#drawn[@]}" -eq "${#printed[@]}" ] || fail "$got has ${#printed[@]} pages, $mine ${#drawn[@]}"
  for i in "${!drawn[@]}"; do "$compare" "${drawn[$i]}" "${printed[$i]}" || fail "$got differs from $mine"; done
}
title() { pdfinfo "$1" | sed -n 's/^Title: *//p'; }

# What the program draws, written to files beside the data folders.
run names_to_file.scn
run checks_to_file.scn
drawn="$root/runs"
for f in labels envelope checks; do [ -s "$drawn/$f.pdf" ] || fail "the program wrote no $f.pdf"; done

# The same pages through the queue.
run names_to_queue.scn
run checks_to_queue.scn
drained
envelope="$(printed Envelopes)" labels="$(printed "Mailing Labels")" checks="$(printed Checks)"

# The envelope, drawn 9.5 x 4.125 in, reaches the printer on the #10 envelope's paper, fed
# upright with the envelope turned on it: not a Letter page, nor one cut off.
[ "$(shape "$drawn/envelope.pdf")" = "684 x 297 rot 0" ] || fail "the envelope was drawn $(shape "$drawn/envelope.pdf")"
case "$(shape "$envelope")" in
  "297 x 684 rot "*) ;;
  *) fail "the queue printed the envelope on $(shape "$envelope")" ;;
esac
for f in "$labels" "$checks" "$drawn/labels.pdf" "$drawn/checks.pdf"; do
  [ "$(shape "$f")" = "612 x 792 rot 0" ] || fail "$f is $(shape "$f"), not a Letter page"
done
same_pages "$drawn/envelope.pdf" "$envelope"
same_pages "$drawn/labels.pdf" "$labels"
same_pages "$drawn/checks.pdf" "$checks"
# The jobs went by the reports' titles in the queue (the printer names its files so); the
# PDFs carry them too.
[ "$(title "$drawn/envelope.pdf")" = Envelopes ] || fail "the envelope's PDF is titled \"$(title "$drawn/envelope.pdf")\""
[ "$(title "$drawn/labels.pdf")" = "Mailing Labels" ] || fail "the labels' PDF is titled \"$(title "$drawn/labels.pdf")\""
[ "$(title "$drawn/checks.pdf")" = Checks ] || fail "the checks' PDF is titled \"$(title "$drawn/checks.pdf")\""

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$envelope" "$keep/queue-envelope.pdf"
  cp "$labels" "$keep/queue-labels.pdf"
  cp "$checks" "$keep/queue-checks.pdf"
  for f in envelope labels checks; do pdftoppm -r 60 -f 1 -l 1 -png "$keep/queue-$f.pdf" "$keep/queue-$f" 2>/dev/null; done
fi

# A queue that refuses jobs: nothing is printed, and the user is told.
cupsreject "$queue"
run checks_refused.scn
said checks_refused.scn "The printer \"$queue\" does not accept jobs now."
cupsaccept "$queue"

# A stopped queue takes the job and holds it; the user is told where it waits.
rm -f "$root"/out/*
cupsdisable "$queue"
run labels_stopped.scn
said labels_stopped.scn "The printer \"$queue\" is stopped: the report waits in its queue until it is started again."
[ -n "$(lpstat -o "$queue")" ] || fail "the stopped queue holds no job"
cupsenable "$queue"
drained
printed "Mailing Labels" > /dev/null

# A chosen printer the service does not know is never replaced by the default one.
rm -f "$root"/out/*
run labels_unknown_printer.scn
said labels_unknown_printer.scn 'The printer "MICR-Office" is not set up on this computer.'
drained
[ -z "$(ls "$root/out")" ] || fail "the default printer printed what was meant for another: $(ls "$root/out")"

# A service that stopped answering: the destination window comes to rest and says so (the
# program waits a few seconds at most; only a wait on the service itself reaches 30 s, so a
# busy machine does not decide this), and the labels go into their file without it.
rm -f "$root"/out/*
stop_service
run_paced labels_silent_to_file.scn opening : rested :
continue_service
took="$(seconds_between opening rested)"
awk -v t="$took" 'BEGIN { exit !(t < 30) }' || fail "the destination window came to rest after $took s"
[ "$(title "$root/runs/silent.pdf")" = "Mailing Labels" ] || fail "the labels were not written into their file"

# A printer chosen while the service answered, the job sent after it stopped: the user is
# told it does not answer, and no job comes of it once the service goes on.
before="$(jobs_of "$queue")"
run_paced labels_silent_print.scn stopped stop_service
continue_service
said labels_silent_print.scn "The report could not be printed on $queue: the print service does not answer."
drained
[ "$(jobs_of "$queue")" = "$before" ] || fail "a job said not to be taken reached $queue"

# The printer shown is the printer used: MICR, the default when the window showed it, is
# deleted and $queue made the default before OK. The check is not printed on $queue.
lpadmin -p MICR -E -v "cups-pdf:/$name" -P "$ppd" 2>/dev/null || fail "the queue MICR could not be added"
lpadmin -d MICR
before="$(jobs_of "$queue")"
switch_default() { lpadmin -d "$queue" && lpadmin -x MICR; }
run_paced checks_default_changed.scn changed switch_default
said checks_default_changed.scn 'The printer "MICR" is not set up on this computer.'
said checks_default_changed.scn '1 check was marked printed as the pages were made. It is printed again from'
drained
[ "$(jobs_of "$queue")" = "$before" ] || fail "the check went to $queue, which the window did not show"
[ -z "$(ls "$root/out")" ] || fail "a printer printed the check: $(ls "$root/out")"

# Printers set up, none of them the default (the default one was deleted): told so.
lpadmin -p Spare -E -v "cups-pdf:/$name" -P "$ppd" 2>/dev/null && lpadmin -d Spare && lpadmin -x Spare ||
  fail "the default printer could not be deleted"
run labels_no_default.scn
said labels_no_default.scn "The report could not be printed: no printer is chosen as the default."
lpadmin -d "$queue"

echo "printed through the queue: envelope, labels and checks as drawn; refused, stopped and unknown printers told;" \
  "a silent service told within $took s and printed to file without; the printer shown is the printer used"
