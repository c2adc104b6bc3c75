#!/bin/sh
# Installs from Debian's packages what the game needs.
#   sh tools/setup/setup.sh play    building and playing: the compiler, CMake, SDL2, fontconfig and the
#                             Japanese font, and Cairo and Pango for the picture generator
#   sh tools/setup/setup.sh test    all that, and the tests' libraries, Google Benchmark, clang with
#                             its sanitizer and fuzzer runtimes, Xvfb, xdotool, openbox and xprop
#   sh tools/setup/setup.sh deb     what building the game needs, and the Debian packaging tools,
#                             lintian, the desktop-entry and metainfo validators and debootstrap
# Safe to run again: packages already present are skipped. As root it calls apt-get directly,
# otherwise through sudo.
set -eu

PLAY_PACKAGES="
build-essential
cmake
pkg-config
libsdl2-dev
libsdl2-image-dev
libsdl2-ttf-dev
libfontconfig-dev
fonts-noto-cjk
libcairo2-dev
libpango1.0-dev
"

TEST_PACKAGES="
nlohmann-json3-dev
libgtest-dev
libgmock-dev
libbenchmark-dev
clang
libclang-rt-14-dev
xvfb
xdotool
xauth
openbox
x11-utils
procps
"

DEB_PACKAGES="
debhelper
dpkg-dev
lintian
desktop-file-utils
appstream
debootstrap
"

case "${1:-play}" in
    play) PACKAGES=$PLAY_PACKAGES ;;
    test) PACKAGES="$PLAY_PACKAGES $TEST_PACKAGES" ;;
    deb) PACKAGES="$PLAY_PACKAGES $DEB_PACKAGES" ;;
    *)
        echo "usage: sh tools/setup/setup.sh [play|test|deb]" >&2
        exit 2
        ;;
esac

# shellcheck disable=SC2086  # one argument per package
sh "$(dirname "$0")/install_packages.sh" $PACKAGES
