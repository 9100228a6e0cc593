#!/usr/bin/env bash
# Builds the web page and prints its figures: download size, time to the first frame, key to
# picture, and the CPU its browser tab takes while the drill waits for a key; with a native
# program (ZORVIN_BIN, default build-release/src/zorvin), the report of 10,000 records in the
# page against the native one.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web.sh >/dev/null
node tests/web/bench.js build-web/zorvin.html
bin=${ZORVIN_BIN:-build-release/src/zorvin}
if [ -x "$bin" ]; then
  node tests/web/report-bench.js build-web/zorvin.html "$bin" content
fi
