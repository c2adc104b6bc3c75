#!/bin/sh
# Builds the Debian package from the game's sources and checks it with lintian; the desktop entry
# and the AppStream metainfo are validated first. Installs the packaging tools when missing.
#   sh tools/ports/deb.sh            build-deb/nuinui_<version>_<arch>.deb, for this machine
#   sh tools/ports/deb.sh test       also install it into a fresh Debian bookworm system made with
#                              debootstrap, run it there and remove it (tools/checks/deb_install_test.sh)
#   sh tools/ports/deb.sh arm64      build-deb-arm64/nuinui_<version>_arm64.deb, for 64-bit ARM:
#                              cross-compiled with Debian's aarch64-linux-gnu compilers against
#                              Debian's arm64 packages (multiarch: the arm64 architecture is added
#                              to dpkg and the package's build dependencies are installed for it),
#                              with the maths check built beside it (nuinui_maths_check), for
#                              tools/checks/arm64_test.sh
# The package is built from a copy of the sources alone (tools/setup/source_files.sh: the files git
# tracks, or the tree of a source archive, which has no git), never from a build folder. Its
# bytes depend on nothing else: built again in another folder at another time it is the same
# file (dpkg-buildpackage stamps it with the changelog's date, SOURCE_DATE_EPOCH; dpkg-buildflags
# maps the source folder out of the program). DEB_OUT names another output folder.
set -eu
cd "$(dirname "$0")/../.."
mode=${1:-build}
case "$mode" in
    build | test) arch=$(dpkg --print-architecture 2>/dev/null || echo amd64) out=${DEB_OUT:-build-deb} ;;
    arm64) arch=arm64 out=${DEB_OUT:-build-deb-arm64} ;;
    *)
        echo "usage: sh tools/ports/deb.sh [test|arm64]" >&2
        exit 2
        ;;
esac

sh tools/setup/setup.sh deb
desktop-file-validate desktop/nuinui.desktop
appstreamcli validate --no-net desktop/org.example.nuinui.metainfo.xml
version=$(sh tools/setup/version.sh)
work="$out/source"
rm -rf "$out"
mkdir -p "$work"
sh tools/setup/source_files.sh | tar --null -T - -cf - | tar -x -C "$work"

if [ "$arch" = arm64 ]; then
    sh tools/setup/setup.sh arm64
    (cd "$work" && DEB_BUILD_OPTIONS="parallel=${JOBS:-2} nocheck" \
        dpkg-buildpackage -us -uc -b -a arm64 -Pcross,nocheck)
    cp "$work"/obj-aarch64-linux-gnu/nuinui_maths_check "$out/"
else
    (cd "$work" && DEB_BUILD_OPTIONS="parallel=${JOBS:-2}" dpkg-buildpackage -us -uc -b)
fi
deb="$out/nuinui_${version}_$arch.deb"
[ -f "$deb" ] || { echo "deb: dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "package: $deb"
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
# The icon at every size, where desktops look for it.
python3 -B tools/checks/icon_set.py deb "$deb"
if [ "$mode" = test ]; then
    sh tools/checks/deb_install_test.sh "$deb"
fi
