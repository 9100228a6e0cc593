#!/usr/bin/env bash
# Builds Zorvin and starts the drill on the bundled sample passages.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIN_TESTS=OFF
cmake --build build
exec ./build/src/zorvin "$@" content/passages
