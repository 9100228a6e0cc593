#!/usr/bin/env bash
# Builds the web page build-web/zorvin.html: the whole drill in one file, to open from disk
# or to put on any web server. Given a folder, the page carries that folder's passages and
# dictionaries (NAME.TXT, NAME.MIL) instead of the sample passages.
#
# Every file that goes into the page is checked first by the program's own checker (zorvin
# --check): a file that cannot be used stops the build, named with the checker's first reason;
# warnings are printed and the build goes on. The checker is a plain native build of the
# program (build-check), made when needed; ZORVIN_CHECKER names another one to use instead.
# With --check-only the files are checked and nothing is built. ZORVIN_WEB_BUILD names the
# build folder (default build-web).
#
# usage: scripts/web.sh [--check-only] [PASSAGE_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check_only=0
if [ "${1:-}" = "--check-only" ]; then
  check_only=1
  shift
fi
passages=${1:-$root/content/passages}
if [ ! -d "$passages" ]; then
  echo "web.sh: $passages is not a folder" >&2
  exit 2
fi
passages=$(realpath "$passages")
cd "$root"

# The files that go in, by the rule of tools/web-page.py: plain names ending in .TXT or .MIL.
files=()
passage_count=0
shopt -s nullglob nocasematch
for path in "$passages"/*; do
  name=${path##*/}
  if [ -f "$path" ] && [[ $name =~ ^[^./\\][^/\\]*\.(txt|mil)$ ]]; then
    files+=("$name")
    [[ $name == *.txt ]] && passage_count=$((passage_count + 1))
  fi
done
shopt -u nocasematch
if [ "$passage_count" -eq 0 ]; then
  echo "web.sh: $passages holds no passage file (NAME.TXT)" >&2
  exit 1
fi

deps_done=0
checker=${ZORVIN_CHECKER:-}
if [ -z "$checker" ]; then
  ./scripts/deps.sh
  deps_done=1
  cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIN_TESTS=OFF \
        -DZORVIN_TERMINAL=OFF -DZORVIN_WINDOW=OFF >/dev/null
  if ! built=$(cmake --build build-check --target zorvin 2>&1); then
    echo "$built" >&2
    echo "web.sh: the checker (the native program, in build-check) could not be built" >&2
    exit 1
  fi
  checker=$root/build-check/src/zorvin
fi
if [ ! -f "$checker" ] || [ ! -x "$checker" ]; then
  echo "web.sh: the checker $checker is not a program that can be run" >&2
  exit 2
fi
checker=$(realpath "$checker")

# Each file alone, from inside the folder, so that the checker names it by its own name. A
# file that floods the report with findings is cut off: its first error is near the top.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
refused=0
for name in "${files[@]}"; do
  arg=$name
  [[ $name == -* ]] && arg=./$name
  set +e
  (cd "$passages" && "$checker" --check "$arg") 2>&1 | head -c 1000000 >"$report"
  code=${PIPESTATUS[0]}
  set -e
  if [ "$code" -eq 0 ]; then
    grep -e ': warning: ' "$report" || true
  else
    refused=$((refused + 1))
    first=$(grep -m 1 -e ': error: ' "$report" || true)
    echo "${first:-$(tail -n 1 "$report")}"
  fi
done
if [ "$passage_count" -gt 50 ]; then
  echo "web.sh: warning: $passage_count passage files, and the drill lists only the first 50" \
       "in byte order of their names"
fi
if [ "$refused" -gt 0 ]; then
  echo "web.sh: $refused of ${#files[@]} files in $passages cannot be used, so the page was not" \
       "built (zorvin --check gives every finding)" >&2
  exit 1
fi
[ "$check_only" -eq 1 ] && exit 0

[ "$deps_done" -eq 1 ] || ./scripts/deps.sh
# Debian's emscripten runs its JavaScript tools with the machine's node, which must find
# Debian's JavaScript modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
build=${ZORVIN_WEB_BUILD:-build-web}
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DZORVIN_WEB_PASSAGES="$passages" >/dev/null
cmake --build "$build"
page=$(realpath "$build/zorvin.html")
echo "The page: $page ($(stat -c %s "$page") bytes)"
