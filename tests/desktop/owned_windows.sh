#!/usr/bin/env bash
# The program's windows on a virtual screen under a real window manager, driven by the
# user's clicks: which window each belongs to, what stays on top and where the focus goes
# (owned_windows_test.cpp). Skipped (exit status 77) where the screen, the window manager
# or the X tools are not installed.
#   owned_windows.sh TEST_PROGRAM PLFWRITE SCENARIO_PREP NAMES_CSV
set -euo pipefail
test_program="$1" plfwrite="$2" prep="$3" names="$4"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'x_session_end; rm -rf "$work"' EXIT
source "$here/x_session.sh"
x_session "$work"

mkdir "$work/data"
cd "$work/data"
"$plfwrite" --name "Acme Builder" PLF.KVD
"$prep" records MAIL "$names"
status=0
QT_QPA_PLATFORM=xcb "$test_program" --gtest_brief=1 || status=$?
exit "$status"
