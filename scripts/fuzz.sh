#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for SECONDS seconds
# (default 30) on a corpus seeded from the test data and, for the settings database, from
# valid databases written at fuzz time. Exits non-zero if any target crashes.
# Usage: bash scripts/fuzz.sh [SECONDS]
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
jobs="$(nproc 2>/dev/null || echo 2)"

bash "$root/scripts/deps.sh" || exit 1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPLAYKIT_FUZZ=ON -DPLAYKIT_BENCH=OFF >/dev/null || exit 1
cmake --build "$root/build-fuzz" -j "$jobs" --target fuzz_template fuzz_obj fuzz_png fuzz_settings \
  fuzz_animation settings_seeds || exit 1

corpus="$root/build-fuzz/corpus"
mkdir -p "$corpus"/{template,obj,png,settings,animation}
find "$root/tests" -name '*.json' -exec cp {} "$corpus/template/" \; 2>/dev/null
find "$root/tests/platform/animation" -name '*.json' -exec cp {} "$corpus/animation/" \; 2>/dev/null
find "$root/tests" -name '*.obj' -exec cp {} "$corpus/obj/" \; 2>/dev/null
find "$root/tests" "$root/docs" -name '*.png' -exec cp {} "$corpus/png/" \; 2>/dev/null
"$root/build-fuzz/fuzz/settings_seeds" "$corpus/settings" || exit 1

# The largest input each target is given. Templates get room for trees nested far deeper
# than the loader allows, so the fuzzer can reach its nesting limits.
max_len() {
  case "$1" in
    template) echo 1048576 ;;
    *) echo 65536 ;;
  esac
}

status=0
for target in template obj png settings animation; do
  echo "==== fuzz_$target for ${seconds}s ===="
  if ! "$root/build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" \
      -artifact_prefix="$root/build-fuzz/fuzz_${target}_" "$corpus/$target" 2>&1 | tail -3; then
    status=1
  fi
done
exit $status
