#!/usr/bin/env bash
# Installs what is missing, builds Daveriv in release mode and starts it:
# the window when a display is available, else the command-line crawler.
# Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/src/app/daveriv "$@"
fi
echo "No display: starting the command-line crawler (daveriv-cli)." >&2
exec ./build/release/src/app/daveriv-cli "$@"
