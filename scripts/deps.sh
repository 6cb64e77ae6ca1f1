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
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
          libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev
          nlohmann-json3-dev qt6-base-dev libcups2-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
          xvfb xauth jwm x11-utils desktop-file-utils poppler-utils
          cups cups-client printer-driver-cups-pdf)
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
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
