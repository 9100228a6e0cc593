#!/usr/bin/env bash
# Installs the Debian packages that Zorvin needs for one purpose, through sudo when not run as
# root, and only those that are missing.
#
# usage: scripts/deps.sh [run|web|bench|test]
#   run    build the program and run the drill (the terminal and the window)
#   web    run, plus emscripten and Node.js to build the web page
#   bench  run, plus dialog and GNU time for scripts/bench.sh
#   test   everything: the above, the compilers and tools of the tests, lint and fuzzing,
#          Chromium and the npm packages of the web page's browser tests (the default)
set -euo pipefail
purpose=${1:-test}

run=(cmake ninja-build g++ pkgconf python3 libncurses-dev libsdl2-dev libfribidi-dev
     libasound2-dev libpng-dev unifont nlohmann-json3-dev libzip-dev
     libsimdjson-dev)
# Debian's emscripten runs its tools with the machine's Node.js (a machine that brings its own
# keeps it); the page's FriBidi is built from Debian's source package, which dpkg-source
# unpacks.
web=(emscripten dpkg-dev)
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  web+=(nodejs npm)
fi
bench=(dialog time jq)
test=(clang clang-tidy clang-format libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev
      tmux xvfb chromium
      # The learning-platform package's manifest is checked against its schemas.
      libxml2-utils)

case "$purpose" in
  run) packages=("${run[@]}") ;;
  web) packages=("${run[@]}" "${web[@]}") ;;
  bench) packages=("${run[@]}" "${bench[@]}") ;;
  test) packages=("${run[@]}" "${web[@]}" "${bench[@]}" "${test[@]}") ;;
  *)
    echo "usage: $0 [run|web|bench|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "deps.sh: installing ${missing[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The browser tests' npm packages, exactly as package-lock.json gives them.
if [ "$purpose" = test ]; then
  web_tests="$(dirname "$0")/../tests/web"
  if [ ! -f "$web_tests/node_modules/.package-lock.json" ] ||
     [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
    npm ci --prefix "$web_tests" --no-audit --no-fund --loglevel=error
  fi
fi
