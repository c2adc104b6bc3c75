#!/bin/sh
# Installs from Debian's packages what the game needs (the lists are in tools/setup/packages.sh).
#   sh tools/setup/setup.sh play    building and playing: the compiler, CMake, SDL2, fontconfig and the
#                             Japanese font, and Cairo and Pango for the picture generator
#   sh tools/setup/setup.sh test    all that, and the tests' libraries, Google Benchmark, clang with
#                             its sanitizer and fuzzer runtimes, Xvfb, xdotool, openbox and xprop
#   sh tools/setup/setup.sh deb     what building the game needs, and the Debian packaging tools,
#                             lintian, the desktop-entry and metainfo validators and debootstrap
#   sh tools/setup/setup.sh arm64   the cross compilers for 64-bit ARM, qemu, and the arm64 package's
#                             build dependencies (the arm64 architecture is added to dpkg for them)
#   sh tools/setup/setup.sh all     what every script of the test command needs, in one install:
#                             all of the above, the cross compilers, emscripten, Wine, qemu, the
#                             browsers, and the arm64 package's build dependencies (the arm64
#                             architecture is added to dpkg for them)
# Safe to run again: packages already present are skipped. As root it calls apt-get directly,
# otherwise through sudo.
set -eu
here=$(dirname "$0")
. "$here/packages.sh"

if [ "$(id -u)" -eq 0 ]; then as_root() { "$@"; }; else as_root() { sudo "$@"; }; fi

# The arm64 package's build dependencies, read from debian/control, installed for arm64 beside
# the machine's own packages. Installing them brings the arm64 C library, which must be the
# same version as the machine's own: apt upgrades libc6 and its headers to match.
arm64_build_dependencies() {
    control=$here/../../debian/control
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        echo "setup: adding the arm64 architecture to dpkg" >&2
        as_root dpkg --add-architecture arm64
        as_root apt-get -o DPkg::Lock::Timeout=900 update >&2
    fi
    dpkg-checkbuilddeps -a arm64 -Pcross,nocheck "$control" 2>/dev/null && return 0
    echo "setup: installing the build dependencies for arm64" >&2
    as_root apt-get -o DPkg::Lock::Timeout=900 update >&2
    (cd "$here/../.." && as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=900 build-dep -y --no-install-recommends -a arm64 \
        --build-profiles=cross,nocheck ./) >&2
}

case "${1:-play}" in
    play) PACKAGES=$PLAY_PACKAGES ;;
    test) PACKAGES="$PLAY_PACKAGES $TEST_PACKAGES" ;;
    deb) PACKAGES="$PLAY_PACKAGES $DEB_PACKAGES" ;;
    arm64) PACKAGES=$ARM64_PACKAGES ;;
    all) PACKAGES=$ALL_PACKAGES ;;
    *)
        echo "usage: sh tools/setup/setup.sh [play|test|deb|all]" >&2
        exit 2
        ;;
esac

# shellcheck disable=SC2086  # one argument per package
sh "$here/install_packages.sh" $PACKAGES
case "${1:-play}" in
    arm64) arm64_build_dependencies ;;
    all)
        command -v npm >/dev/null 2>&1 || sh "$here/install_packages.sh" npm
        arm64_build_dependencies
        ;;
esac
