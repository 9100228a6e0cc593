#!/usr/bin/env bash
# Builds Zorvin with the sanitizers and the web page, and runs every test (the page's in
# headless Chromium).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/web.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVIN_SANITIZE=ON \
      -DZORVIN_BENCHMARKS=ON -DZORVIN_WERROR=ON -DZORVIN_WEB_PAGE="$PWD/build-web/zorvin.html"
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
