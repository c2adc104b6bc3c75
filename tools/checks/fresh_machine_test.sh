#!/bin/sh
# fresh_machine_test.sh -- the README's test command on a machine with nothing but Debian's base
# system: a minimal Debian bookworm made with debootstrap from the machine's own mirror (with
# bookworm-updates and the security archive, as a new installation has them), /proc, /sys and
# /dev mounted, the source archive unpacked in it (no git, no .git), and the command run inside
# as root (chroot). Everything the command needs it must install itself.
#   sh tools/checks/fresh_machine_test.sh dist/nuinui-<version>.tar.gz [COMMAND]
# COMMAND defaults to "sh tools/test.sh"; JOBS is passed in (default 2). The system is removed
# at the end; FRESH_KEEP=1 keeps it (its folder is printed). Runs as root. Takes as long as the
# command takes on a machine that has to install everything, and more than 10 GB of disk.
set -eu
archive=$(readlink -f "$1")
shift
command=${*:-sh tools/test.sh}
tools=$(cd "$(dirname "$0")/.." && pwd)
root=$(mktemp -d /tmp/nuinui-fresh.XXXXXX)
# A system's root can be looked into by every user (mktemp makes it the owner's alone).
chmod 755 "$root"
mounted=""
cleanup() {
    for point in $mounted; do umount -l "$root/$point" 2>/dev/null || true; done
    if [ "${FRESH_KEEP:-0}" = 1 ]; then
        echo "fresh_machine_test: kept $root"
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT INT TERM

mirror=$(sh "$tools/setup/debian_mirror.sh")
security=$(sh "$tools/setup/debian_mirror.sh" security)
echo "== a minimal bookworm in $root from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
for point in proc sys dev dev/pts; do
    case $point in
        proc) mount -t proc proc "$root/proc" ;;
        sys) mount -t sysfs sysfs "$root/sys" ;;
        *) mount --bind "/$point" "$root/$point" ;;
    esac
    mounted="$point $mounted"
done
tar -xzf "$archive" -C "$root/root"
tree=$(cd "$root/root" && ls -d nuinui-*/ | head -n 1)
echo "== installed: $(chroot "$root" dpkg-query -W -f='.\n' | wc -l) packages; no git: $(chroot "$root" sh -c 'command -v git || echo none')"
echo "== in /root/$tree: $command"
# A machine that reaches the npm registry through a certificate of its own (NODE_EXTRA_CA_CERTS)
# gives the new system the same certificate, as a new machine of its kind has it.
node_ca=""
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
    cp "$NODE_EXTRA_CA_CERTS" "$root/etc/machine-extra-ca.crt"
    node_ca=NODE_EXTRA_CA_CERTS=/etc/machine-extra-ca.crt
fi
# shellcheck disable=SC2086  # node_ca is one assignment or nothing
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    CI=true JOBS="${JOBS:-2}" $node_ca sh -c "cd /root/$tree && $command"
