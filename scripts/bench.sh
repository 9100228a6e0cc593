#!/usr/bin/env bash
# Builds Zorvin for release and prints what it costs (memory, libraries, idle wake-ups and CPU,
# start-up), side by side with `dialog --msgbox` measured in the same run.
# Usage: scripts/bench.sh [--idle-seconds=N] [--runs=N]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh bench
cmake -S . -B build-figures -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIN_TESTS=OFF >/dev/null
cmake --build build-figures >/dev/null
exec python3 bench/table.py build-figures/src/zorvin "$@"
