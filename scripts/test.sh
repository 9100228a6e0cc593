#!/usr/bin/env bash
# Builds Zorvin with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVIN_SANITIZE=ON \
      -DZORVIN_BENCHMARKS=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
