#!/usr/bin/env bash
# Runs one scenario through run_scenario.sh with its data folder on a small file system of
# its own: a tmpfs of SIZE, mounted in a private mount namespace that ends with the run.
# The scenario's "#@ fill KB" line then fills it, and the program meets a disk that is
# really full. Skipped (77) where no such file system can be mounted.
#   small_disk.sh SIZE ZANDREL PREP PLFWRITE SCENARIO
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${ZR_SMALL_DISK_NAMESPACE:-}" ]; then
  export ZR_SMALL_DISK_NAMESPACE=1
  # Root mounts in a mount namespace of its own; anyone else in a user namespace, where
  # the system grants one.
  if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
    exec unshare --mount --propagation private bash "$0" "$@"
  fi
  if unshare --user --map-root-user --mount true 2>/dev/null; then
    exec unshare --user --map-root-user --mount --propagation private bash "$0" "$@"
  fi
  echo "SKIP no mount namespace can be had here"
  exit 77
fi
size="$1"
shift
disk="$(mktemp -d)"
if ! mount -t tmpfs -o "size=$size,mode=0700" zandrel-small-disk "$disk"; then
  rmdir "$disk"
  echo "SKIP no file system can be mounted here"
  exit 77
fi
status=0
TMPDIR="$disk" bash "$here/run_scenario.sh" "$@" || status=$?
umount "$disk"
rmdir "$disk"
exit "$status"
