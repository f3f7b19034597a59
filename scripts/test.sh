#!/usr/bin/env bash
# The test command: installs what is missing, then configures, builds and runs every test
# under ctest twice, in a normal build (build/) and in an AddressSanitizer +
# UndefinedBehaviorSanitizer build (build-asan/). Exits non-zero if anything fails.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

bash "$root/scripts/deps.sh" || exit 1

# Headless everywhere: offscreen GL, no sound card needed.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Mesa's software renderer starts a thread per core; LeakSanitizer's stop-the-world can
# crash with dozens of them, and two are plenty for the tests' small pictures.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

status=0
run_build() {
  local name="$1" dir="$2"
  shift 2
  echo "==== $name build ($dir) ===="
  if ! cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >"$root/$dir.configure.log" 2>&1; then
    cat "$root/$dir.configure.log"
    echo "==== $name build: configure FAILED ===="
    status=1
    return
  fi
  if ! cmake --build "$root/$dir" -j "$jobs"; then
    echo "==== $name build: build FAILED ===="
    status=1
    return
  fi
  if ! (cd "$root/$dir" && ctest --output-on-failure -j "$jobs"); then
    echo "==== $name build: tests FAILED ===="
    status=1
    return
  fi
  echo "==== $name build: all tests passed ===="
}

run_build normal build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_build sanitizer build-asan -DCMAKE_BUILD_TYPE=Debug -DPLAYKIT_SANITIZE=ON -DPLAYKIT_BENCH=OFF
exit $status
