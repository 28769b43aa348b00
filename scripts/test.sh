#!/usr/bin/env bash
# Sets up a fresh machine if needed, builds everything and runs every test: first the optimised
# build, then the same tests built with the address and undefined-behaviour sanitizers.
# ZD_SKIP_SANITIZERS=1 skips the second pass. Last, the whole tree is built once more as a packager
# builds it (Release, -O3), so a warning only the optimiser raises fails here and not on their
# machine; ZD_SKIP_RELEASE=1 skips that build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="$(nproc)"
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
if [ "${ZD_SKIP_SANITIZERS:-0}" != "1" ]; then
  cmake --preset asan
  cmake --build --preset asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --preset asan -j "$jobs"
fi
if [ "${ZD_SKIP_RELEASE:-0}" != "1" ]; then
  cmake --preset release
  cmake --build --preset release -j "$jobs"
fi
