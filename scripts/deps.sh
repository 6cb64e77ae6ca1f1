#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need, when missing.
# Qt's own packages bring the desktop (xcb) and off-screen platforms and the GIF, ICO and
# JPEG readers; the Liberation fonts stand in for Arial and Times New Roman at the same
# widths, so windows keep their layout. The desktop tests check the desktop entry with
# desktop-file-validate and run the program on a virtual screen (Xvfb) under a small
# window manager (jwm), looking at its windows with xprop and xwininfo (x11-utils). The
# check prints' tests read the MICR line back from their PDF pages with pdftoppm (poppler-utils).
# Printing goes through the print service's client library (libcups2-dev); the print queue
# test starts its own print service (cups, cups-client) with a PDF printer
# (printer-driver-cups-pdf).
# Another apt (a fresh desktop's automatic update) may hold apt's lock for minutes: the
# script says who holds it and waits, for up to 15 minutes (ZANDREL_APT_WAIT seconds).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
          libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev
          nlohmann-json3-dev qt6-base-dev libcups2-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
          xvfb xauth jwm x11-utils desktop-file-utils poppler-utils
          cups cups-client printer-driver-cups-pdf)
apt_wait="${ZANDREL_APT_WAIT:-900}"
# apt's locks: the package database's, the package lists' and the downloads'.
apt_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# The process that holds one of apt's locks, as "unattended-upgr (process 812)"; nothing
# when none is held. The kernel's table of locks shows them to any user.
lock_holder() {
  local f inode pid
  for f in "${apt_locks[@]}"; do
    [ -e "$f" ] || continue
    inode="$(stat -c %i "$f")"
    pid="$(awk -v inode="$inode" '$2 != "->" && $6 ~ (":" inode "$") { print $5; exit }' /proc/locks 2>/dev/null)"
    if [ -n "$pid" ]; then
      printf '%s (process %s)' "$(cat "/proc/$pid/comm" 2>/dev/null || echo "another program")" "$pid"
      return
    fi
  done
}

wait_for_apt() {
  local holder waited=0 limit="$(((apt_wait + 59) / 60)) minutes"
  [ "$apt_wait" -ge 120 ] || limit="$apt_wait seconds"
  holder="$(lock_holder)"
  [ -n "$holder" ] || return 0
  echo "Waiting for $holder to let go of apt's lock (a fresh desktop updates itself first);" \
    "at most $limit..."
  while [ -n "$holder" ]; do
    if [ "$waited" -ge "$apt_wait" ]; then
      echo "apt's lock is still held by $holder after $limit." >&2
      echo "Run this again once it is done (or stop it), or set ZANDREL_APT_WAIT to wait longer (seconds)." >&2
      exit 1
    fi
    sleep 5
    waited=$((waited + 5))
    holder="$(lock_holder)"
  done
  echo "apt's lock is free: installing."
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || {
      echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ...), or install sudo, and run this again." >&2
      exit 1
    }
    sudo_cmd="sudo"
  fi
  wait_for_apt
  # Should another apt take the lock between that look and these, apt itself waits for it.
  lock_wait=(-o "DPkg::Lock::Timeout=$apt_wait")
  $sudo_cmd apt-get "${lock_wait[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
