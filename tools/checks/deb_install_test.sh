#!/bin/sh
# Installs the Debian package into a fresh Debian bookworm system (debootstrap, minimal), runs
# the installed game there (its version, and a headless autopilot game that must win), and
# removes it again, checking that nothing of it is left.
#   sh tools/checks/deb_install_test.sh build-deb/nuinui_<version>_amd64.deb
# Runs as root (debootstrap and chroot need it). The mirror is the machine's own.
set -eu
deb=$(readlink -f "$1")
root=$(mktemp -d /tmp/nuinui-bookworm.XXXXXX)
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT INT TERM

mirror=$(sh "$(dirname "$0")/../setup/debian_mirror.sh")

echo "== a fresh bookworm in $root from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
name=$(basename "$deb")
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games \
    HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive XDG_RUNTIME_DIR=/tmp "$@"; }

# Runs a command with its output kept back, shown only when it fails (apt talks a lot in a
# chroot without a terminal or an init system).
quietly() {
    if ! "$@" >"$root/tmp/step.log" 2>&1; then
        cat "$root/tmp/step.log" >&2
        return 1
    fi
}

echo "== apt-get install ./$name"
quietly in_root sh -c 'cd /tmp && apt-get install -y --no-install-recommends ./'"$name"

echo "== the installed game"
in_root nuinui --version
result=$(in_root nuinui --headless --frames 3000 --seed 5 --autopilot=normal --trace - |
    grep -m1 -o '"shipGone":1\|"angelGone":1' || true)
if [ "$result" != '"shipGone":1' ]; then
    echo "deb_install_test: the installed game did not play a won game (got: $result)" >&2
    exit 1
fi
echo "won a headless autopilot game"

echo "== apt-get purge nuinui"
quietly in_root apt-get purge -y --autoremove nuinui
for left in /usr/games/nuinui /usr/share/nuinui /usr/share/applications/nuinui.desktop \
    /usr/share/mime/packages/nuinui.xml /usr/share/metainfo/org.example.nuinui.metainfo.xml; do
    if [ -e "$root$left" ]; then
        echo "deb_install_test: $left is left after removal" >&2
        exit 1
    fi
done
echo "removed cleanly"
