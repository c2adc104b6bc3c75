#!/bin/sh
# Installs the Debian packages named that are not installed yet, through apt-get: directly as
# root, otherwise through sudo. Says what it installs on standard error, and keeps apt's own
# output there too, so that a script whose standard output is read stays clean.
#   sh tools/setup/install_packages.sh PACKAGE...
set -eu
missing=""
# A package named twice (several jobs' lists at once) is looked at once.
for p in $(printf '%s\n' "$@" | LC_ALL=C sort -u); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $p"
done
[ -n "$missing" ] || exit 0
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "install_packages: these packages are missing and neither root nor sudo is available:$missing" >&2
    exit 1
fi
echo "installing$missing" >&2
export DEBIAN_FRONTEND=noninteractive
# Another apt on the machine (a second build, an unattended upgrade) holds apt's locks for a
# while: wait for it rather than fail.
wait_lock="-o DPkg::Lock::Timeout=900"
# shellcheck disable=SC2086
$SUDO apt-get $wait_lock update >&2
# shellcheck disable=SC2086
$SUDO apt-get $wait_lock install -y --no-install-recommends $missing >&2
