#!/bin/sh
# Checks that every place naming the game's version names the same one: the version of CMake's
# project() (the one place it is written, tools/setup/version.sh), the newest entries of
# debian/changelog, of the AppStream metainfo and of NEWS.md, and the manual page; with options
# also what was built from it. Prints one line per place; exits 1 when any differs.
#   sh tools/checks/versions.sh [--program NUINUI --data DIR] [--node NUINUI.js --data DIR]
#                        [--deb FILE.deb]... [--exe NUINUI.exe] [--page DIR]
#     --program   the program's --version, and the first line of what its --record writes
#     --node      the same for the web build's program for Node.js
#     --deb       the package's Version field
#     --exe       the version resource of the Windows program (tools/checks/windows_resources.py)
#     --page      every "nuinui <version>" (or "nuinui-<version>") in the page's files
#                 (tools/ports/web.sh files) in DIR: its program, and what the page shows or names
# A place that is not there yet is named as absent and not counted as a difference; a new place
# is one more "agree" line below.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
want=$(sh "$root/tools/setup/version.sh")
want_date=$(date -u -d "@$(sh "$root/tools/setup/version.sh" date)" +%Y-%m-%d)
failures=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# agree PLACE FOUND [WANTED]: one place's version (or date) against the one wanted.
agree() {
    expected=${3:-$want}
    if [ "$2" = "$expected" ]; then
        echo "ok      $1: $2"
    else
        echo "DIFFERS $1: '${2}', not '$expected'"
        failures=$((failures + 1))
    fi
}
# optional PLACE FOUND: as agree, but a place that names no version yet is only noted.
optional() {
    if [ -z "$2" ]; then
        echo "absent  $1"
    else
        agree "$@"
    fi
}

agree "debian/changelog" "$(sed -n '1s/^nuinui (\([^)]*\)).*/\1/p' "$root/debian/changelog")"
metainfo=$root/desktop/org.example.nuinui.metainfo.xml
agree "metainfo release" "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)"
agree "metainfo release date" \
    "$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)" "$want_date"
# (the changes not yet in a version stand first, under "## Unreleased")
agree "NEWS.md" "$(grep -v '^## Unreleased' "$root/NEWS.md" | sed -n 's/^## \([^ ]*\) .*/\1/p' | head -n 1)"
agree "NEWS.md date" "$(grep -v '^## Unreleased' "$root/NEWS.md" | sed -n 's/^## [^ ]* (\([^)]*\)).*/\1/p' | head -n 1)" "$want_date"
agree "docs/nuinui.6" "$(sed -n '1s/^\.TH NUINUI 6 "[^"]*" "nuinui \([^"]*\)".*/\1/p' "$root/docs/nuinui.6")"

# program NAME COMMAND...: a build's --version, and the comment that opens its records.
program() {
    name=$1
    shift
    agree "$name --version" "$("$@" --version 2>/dev/null | sed -n '1s/^nuinui //p')"
    "$@" --headless --frames 2 --seed 1 --data "$data" --record "$tmp/record.txt" >/dev/null 2>&1 || true
    optional "$name --record's first line" "$(sed -n '1s/^# nuinui \([^ ]*\).*/\1/p' "$tmp/record.txt" 2>/dev/null)"
}

# page DIR: each version the page's files name, one place each.
page() {
    for file in $(sh "$root/tools/ports/web.sh" files); do
        [ -f "$1/$file" ] || continue
        for found in $(grep -a -o 'nuinui[ -][0-9][0-9.]*[0-9]' "$1/$file" | sed 's/^nuinui[ -]//' | sort -u); do
            agree "the page's $file" "$found"
        done
    done
}

# The data folder first, wherever it stands: the programs' records need it.
data=""
previous=""
for argument in "$@"; do
    [ "$previous" = --data ] && data=$argument
    previous=$argument
done
while [ $# -gt 1 ]; do
    case $1 in
        --data) shift 2 ;;
        --program) program "$2" "$2"; shift 2 ;;
        --node) program "$2" node --no-experimental-fetch "$2"; shift 2 ;;
        --deb) agree "$(basename "$2")" "$(dpkg-deb -f "$2" Version)"; shift 2 ;;
        --page) page "$2"; shift 2 ;;
        --exe) agree "$(basename "$2") version resource" \
            "$(/usr/bin/python3 "$root/tools/checks/windows_resources.py" version "$2")"; shift 2 ;;
        *) echo "versions: unknown option $1 (see the top of $0)" >&2; exit 2 ;;
    esac
done
[ $# = 0 ] || { echo "versions: $1 needs a value" >&2; exit 2; }
[ "$failures" = 0 ] || { echo "$failures places name another version than $want (CMakeLists.txt)"; exit 1; }
