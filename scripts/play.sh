#!/usr/bin/env bash
# Sets up a fresh machine if needed, builds the game and runs it. Extra arguments go to the game;
# with none it opens the window, or, when there is no display, lets the bot play the first three
# levels headless and prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zombie-defense
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display; the bot plays three levels headless (pass --headless --levels N to choose)"
  set -- --headless --autoplay --levels 3
fi
exec build/default/app/client/zombie-defense "$@"
