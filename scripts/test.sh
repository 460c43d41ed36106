#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test:
# once in the ordinary debug build and once with AddressSanitizer and
# UndefinedBehaviorSanitizer over the core libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

export CTEST_OUTPUT_ON_FAILURE=1
jobs=$(nproc)

cmake --preset dev -DDAVERIV_WERROR=ON >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

cmake --preset asan -DDAVERIV_WERROR=ON >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# The Debian package, built from an optimised build and checked.
./scripts/check-package.sh
