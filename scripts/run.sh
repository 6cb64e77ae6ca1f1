#!/usr/bin/env bash
# Installs what is missing, builds, prepares the data folder once and starts Zandrel there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZANDREL_TESTS=OFF -DZANDREL_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
data="${ZANDREL_DATA:-$root/data}"
mkdir -p "$data"
cd "$data"
[ -f PLF.KVD ] || "$root/$build/tools/plfwrite" --name "Zandrel" PLF.KVD
if [ -x "$root/$build/zandrel" ]; then
  exec "$root/$build/zandrel" "$@"
fi
echo "Data folder ready in $data; the program itself is not built yet."
