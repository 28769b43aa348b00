#!/usr/bin/env bash
# Sets up a fresh machine if needed, builds the game and runs it. Extra arguments go to the game;
# with none it opens the window, or runs headless for ten seconds of game time when there is no
# display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zombie-defense
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display; running headless (pass --headless --frames N to choose)"
  set -- --headless --frames 600
fi
exec build/default/app/client/zombie-defense "$@"
