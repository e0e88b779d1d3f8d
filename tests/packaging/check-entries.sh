#!/usr/bin/env bash
# Checks the menu entry and the software-centre entry with Debian's own
# validators, and that the entry's newest release and the package's changelog
# name the project's version.
# Usage: check-entries.sh DESKTOP_FILE METAINFO_FILE CHANGELOG VERSION
set -euo pipefail
desktop=$1 metainfo=$2 changelog=$3 version=$4
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# desktop-file-validate fails on errors only: its warnings and hints count too.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Categories=Education;Languages;.*' "$desktop" || fail "the menu entry is not in Education;Languages"

appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net failed"
# The newest release comes first.
release=$(grep -oE '<release version="[^"]+"' "$metainfo" | head -n1 | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "the newest release of $metainfo is \"$release\", not $version"

logged=$(dpkg-parsechangelog -l "$changelog" -S Version) || fail "dpkg-parsechangelog cannot read $changelog"
[ "$logged" = "$version" ] || fail "the changelog's newest entry is \"$logged\", not $version"

[ "$failures" -eq 0 ] && echo "menu entry, software-centre entry and changelog: valid, version $version"
