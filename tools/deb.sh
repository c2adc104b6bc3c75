#!/bin/sh
# Builds the Debian package from the tracked sources into build-deb/ and checks it with
# lintian: build-deb/nuinui_<version>_amd64.deb; the desktop entry and the AppStream metainfo are
# validated first. Installs the packaging tools when missing.
#   sh tools/deb.sh            build and check
#   sh tools/deb.sh test       also install it into a fresh Debian bookworm system made with
#                              debootstrap, run it there and remove it (tools/deb_install_test.sh)
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh deb
desktop-file-validate data/nuinui.desktop
appstreamcli validate --no-net data/org.example.nuinui.metainfo.xml
out=build-deb
work="$out/source"
rm -rf "$out"
mkdir -p "$work"
# A copy of the tracked files as they stand: the package never sees a build folder of the work
# tree.
git ls-files -z | tar --null -T - -cf - | tar -x -C "$work"
(cd "$work" && DEB_BUILD_OPTIONS="parallel=${JOBS:-2}" dpkg-buildpackage -us -uc -b)
deb=$(ls "$out"/nuinui_*_amd64.deb)
echo "package: $deb"
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
if [ "${1:-}" = test ]; then
    sh tools/deb_install_test.sh "$deb"
fi
