#!/usr/bin/env bash
# The run command: installs what is missing, builds, and runs the playkit executable.
# With a display it opens a window; without one it runs headless.
# Extra arguments are passed to playkit.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs" --target playkit

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found, running headless"
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  if [ ${#args[@]} -eq 0 ]; then
    mkdir -p "$root/out/screenshots"
    args=(--demo --frames 120 --screenshot-dir "$root/out/screenshots")
    echo "run: the last frame is written to out/screenshots/"
  fi
  args=(--headless "${args[@]}")
elif [ ${#args[@]} -eq 0 ]; then
  args=(--demo)
fi
exec "$root/build/apps/playkit/playkit" "${args[@]}"
