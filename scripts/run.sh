#!/usr/bin/env bash
# Installs what is missing, builds Daveriv in release mode and starts it.
# Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/src/app/daveriv-cli "$@"
