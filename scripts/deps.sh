#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zorvin need, and the npm
# packages of the web page's browser tests.
set -euo pipefail
packages=(cmake ninja-build g++ clang clang-tidy clang-format libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev
          libncurses-dev libsdl2-dev libfribidi-dev libasound2-dev libpng-dev unifont nlohmann-json3-dev libsimdjson-dev jq tmux python3 dialog time)
# The web page: emscripten builds it, Chromium runs its tests under Node.js (a machine that
# brings its own Node.js keeps it).
packages+=(emscripten chromium)
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The browser tests' npm packages, exactly as package-lock.json gives them.
web_tests="$(dirname "$0")/../tests/web"
if [ ! -f "$web_tests/node_modules/.package-lock.json" ] ||
   [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
  npm ci --prefix "$web_tests" --no-audit --no-fund --loglevel=error
fi
