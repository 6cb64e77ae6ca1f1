#!/usr/bin/env bash
# Installs what is missing, builds, prepares the data folder once and starts Zandrel there.
#   bash scripts/run.sh            data in ./data (or in $ZANDREL_DATA)
#   ZANDREL_JOBS=n                 build with n jobs (default: one per processor)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "${ZANDREL_JOBS:-$(nproc)}" --target zandrel plfwrite
data="${ZANDREL_DATA:-$root/data}"
mkdir -p "$data"
cd "$data"
# The branding record; the program reads it and never writes it.
[ -f PLF.KVD ] || "$root/$build/tools/plfwrite" --name "Zandrel" PLF.KVD
exec "$root/$build/zandrel" "$@"
