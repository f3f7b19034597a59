#!/usr/bin/env bash
# Rebuilds the content generators and regenerates every committed mesh, sprite, texture,
# the palette and docs/art_sheet.png in this source tree. Usage: tools/generate_art.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target generate_art -j 4
