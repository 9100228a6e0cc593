#!/usr/bin/env bash
# Puts the source of a Debian package, the version of it this machine installs, into DEST with
# Debian's patches applied (security fixes among them), for the web page's build, which
# compiles it with emscripten (fribidi for the reading order, simdjson for the report). The
# machine's own apt set-up is left as it is: the source lists of the same archives are read
# into a private folder.
#
# usage: scripts/debian-source.sh SOURCE-PACKAGE INSTALLED-PACKAGE FILE-IT-MUST-HOLD DEST
#   e.g. scripts/debian-source.sh fribidi libfribidi-dev lib/fribidi.c build-web/fribidi-src
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 SOURCE-PACKAGE INSTALLED-PACKAGE FILE DEST" >&2; exit 2; }
source_package=$1
installed=$2
must_hold=$3
dest=$4
version=$(dpkg-query -W -f '${source:Version}' "$installed")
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
apt-get "${apt_options[@]}" source --download-only "$source_package=$version" >/dev/null
dpkg-source --no-check -x "$source_package"_*.dsc tree >/dev/null
test -f "tree/$must_hold"
cd - >/dev/null
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
mv "$work/tree" "$dest"
