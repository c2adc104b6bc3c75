#!/bin/sh
# The game's version and the release's date, for the scripts that build and name the downloads.
# The version is written in one place, CMake's project() in CMakeLists.txt; the date is the one
# of the newest entry of debian/changelog, the moment every download is stamped with
# (SOURCE_DATE_EPOCH), so that rebuilding it gives the same bytes.
#   sh tools/setup/version.sh          the version, e.g. 0.1.0
#   sh tools/setup/version.sh date     the release's date in seconds since 1970-01-01 00:00 UTC
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
case "${1:-version}" in
    version)
        value=$(sed -n 's/^project(nuinui VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$root/CMakeLists.txt")
        ;;
    date)
        stamp=$(sed -n 's/^ -- .*>  \(.*\)$/\1/p' "$root/debian/changelog" | head -n 1)
        value=$(date -u -d "$stamp" +%s)
        ;;
    *)
        echo "usage: sh tools/setup/version.sh [date]" >&2
        exit 2
        ;;
esac
[ -n "$value" ] || { echo "version: not found" >&2; exit 1; }
echo "$value"
