#!/usr/bin/env bash
# Shows that two builds of Zorvin behave the same: runs both headless over every sample
# passage in both screen widths (a pupil's run, a key tour, seeded random keys) and over
# --check, and compares the screen dumps, event logs, output and exit codes byte for byte.
#
# usage: scripts/same-dumps.sh OLD NEW
#   OLD and NEW are each a zorvin binary or a git revision (built in build-same/REV).
#   Both read the support files and passages of this working tree's content/.
# Exit 0 when every output is identical; 1 with the differing files listed otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

binary_for() {
  local what=$1
  if [ -x "$what" ] && [ -f "$what" ]; then
    realpath "$what"
    return
  fi
  local rev
  rev=$(git rev-parse --verify "$what^{commit}")
  local dir="$root/build-same/$rev"
  if [ ! -x "$dir/build/src/zorvin" ]; then
    rm -rf "$dir/src-tree"
    mkdir -p "$dir"
    git archive "$rev" | tar -x -C "$dir" --one-top-level=src-tree
    cmake -S "$dir/src-tree" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DZORVIN_TESTS=OFF -DZORVIN_TERMINAL=OFF >/dev/null
    cmake --build "$dir/build" -j "${JOBS:-8}" --target zorvin >/dev/null
  fi
  echo "$dir/build/src/zorvin"
}

[ $# -eq 2 ] || { echo "usage: $0 OLD NEW (binaries or git revisions)" >&2; exit 2; }
old=$(binary_for "$1")
new=$(binary_for "$2")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 scripts/same-dumps.py "$old" content "$out/old"
python3 scripts/same-dumps.py "$new" content "$out/new"
count=$(find "$out/old" -type f | wc -l)
if diff -rq "$out/old" "$out/new"; then
  echo "same: $count outputs identical"
else
  echo "different outputs (above) between $1 and $2" >&2
  exit 1
fi
