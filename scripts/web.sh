#!/usr/bin/env bash
# Builds the web page build-web/zorvin.html: the whole drill in one file, to open from disk
# or to put on any web server. Given a folder, the page carries that folder's passages and
# dictionaries (NAME.TXT, NAME.MIL) instead of the sample passages.
#
# usage: scripts/web.sh [PASSAGE_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
passages=${1:-$root/content/passages}
if [ ! -d "$passages" ]; then
  echo "web.sh: $passages is not a folder" >&2
  exit 2
fi
passages=$(realpath "$passages")
cd "$root"
./scripts/deps.sh
# Debian's emscripten runs its JavaScript tools with the machine's node, which must find
# Debian's JavaScript modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DZORVIN_WEB_PASSAGES="$passages" >/dev/null
cmake --build build-web
echo "The page: $root/build-web/zorvin.html ($(stat -c %s build-web/zorvin.html) bytes)"
