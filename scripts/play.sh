#!/usr/bin/env bash
# Sets up a fresh machine if needed, builds the game and runs it. Extra arguments go to the game;
# with none it runs headless for ten seconds of game time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zombie-defense
if [ $# -eq 0 ]; then
  set -- --headless --frames 600
fi
exec build/default/app/client/zombie-defense "$@"
