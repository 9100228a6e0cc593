#!/usr/bin/env bash
# Builds the web page and prints its figures: download size, time to the first frame, key to
# picture, and the CPU its browser tab takes while the drill waits for a key.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web.sh >/dev/null
node tests/web/bench.js build-web/zorvin.html
