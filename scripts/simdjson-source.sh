#!/usr/bin/env bash
# Puts the source of Debian's simdjson package, the version this machine installs, into DEST
# (DEST/singleheader/simdjson.cpp and the rest) with Debian's patches applied, for the web
# page's report module, which compiles it with emscripten. The machine's own apt set-up is
# left as it is: the source lists of the same archives are read into a private folder.
#
# usage: scripts/simdjson-source.sh DEST
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
dest=$1
version=$(dpkg-query -W -f '${source:Version}' libsimdjson-dev)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/archives/partial"
touch "$work/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$work/sources.list"
fi
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" > "$work/parts/$(basename "$f")"
done
apt_options=(-q -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/parts"
             -o Dir::State::Lists="$work/lists" -o Dir::Cache::Archives="$work/archives"
             -o APT::Sandbox::User="$(id -un)")
apt-get "${apt_options[@]}" update >/dev/null
cd "$work"
apt-get "${apt_options[@]}" source --download-only "simdjson=$version" >/dev/null
dpkg-source --no-check -x simdjson_*.dsc tree >/dev/null
test -f tree/singleheader/simdjson.cpp
cd - >/dev/null
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
mv "$work/tree" "$dest"
