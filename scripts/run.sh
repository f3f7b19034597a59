#!/usr/bin/env bash
# The run command: installs what is missing, builds, and runs the playkit executable.
# With a display it opens a window on the demo scene; without one it runs headless for 120
# frames and writes the last frame to out/screenshots/. Arguments are passed to playkit
# after these defaults, so they add to them or, for an option given again, override them
# (a repeated option takes its last value): `bash scripts/run.sh --size 320x240`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs" --target playkit

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found, running headless; the last frame is written to out/screenshots/"
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  defaults=(--headless --demo --frames 120 --screenshot-dir "$root/out/screenshots")
else
  defaults=(--demo)
fi
exec "$root/build/apps/playkit/playkit" "${defaults[@]}" "$@"
