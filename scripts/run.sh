#!/usr/bin/env bash
# Starts the drill on the bundled sample passages, building it first when needed (./zorvin
# does that, and installs only what building and running need).
# usage: scripts/run.sh [OPTIONS]      (for instance --display=window)
set -euo pipefail
cd "$(dirname "$0")/.."
exec ./zorvin "$@" content/passages
