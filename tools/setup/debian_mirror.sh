#!/bin/sh
# Prints the first Debian mirror the machine's apt sources name (deb822 or one-line format),
# other than the security archive, for the scripts that make a fresh Debian system with
# debootstrap (tools/checks/deb_install_test.sh, tools/checks/fresh_machine_test.sh).
#   sh tools/setup/debian_mirror.sh            the main archive, e.g. http://deb.debian.org/debian
#   sh tools/setup/debian_mirror.sh security   the security archive
set -eu
case "${1:-main}" in
    main) want='!/security/' fallback=http://deb.debian.org/debian ;;
    security) want='/security/' fallback=http://deb.debian.org/debian-security ;;
    *) echo "usage: sh tools/setup/debian_mirror.sh [security]" >&2; exit 2 ;;
esac
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk "$want" | grep 'debian' | head -n 1 || true)
if [ -z "$mirror" ]; then
    mirror=$(awk '$1 == "deb" && $2 ~ /debian/ { print $2 }' /etc/apt/sources.list 2>/dev/null |
        awk "$want" | head -n 1 || true)
fi
echo "${mirror:-$fallback}"
