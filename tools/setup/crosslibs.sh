#!/bin/sh
# crosslibs.sh TARGET -- builds the libraries the game links, for a cross
# target, from Debian's source packages, and prints their prefix.
#
#   TARGET  web      WebAssembly, with Debian's emscripten (emcmake cmake)
#           windows  Windows x86-64, with Debian's mingw-w64 -posix compilers
#                    and cmake/mingw-w64-x86_64.cmake
#
# Why each library is there:
#   SDL2        (source package libsdl2) window, renderer, events, timer, audio
#               output and game controllers: all the game's platform layer.
#   FreeType    (freetype) the font rasteriser under SDL2_ttf; Debian's SDL2_ttf
#               source has its bundled copy removed, so it is built on its own.
#   SDL2_ttf    (libsdl2-ttf) draws the menu and dialogue text.
#   SDL2_image  (libsdl2-image, windows only) IMG_SavePNG for screenshots and
#               IMG_Load for reading them back: PNG only, loaded through the
#               built-in stb_image and saved through the built-in miniz, so no
#               libpng or zlib is needed. Every other format is off.
#
# Debian builds these only for Linux, and Emscripten's own ports
# (-sUSE_SDL=2 ...) download from the internet, which the build machines
# cannot; so the sources come from Debian's archive with `apt-get source`,
# through a private source list and a private list folder: the machine's apt
# configuration is read (for its mirrors and keys) but never changed.
#
# Everything is static (no DLLs, no .so). Only the library targets are built:
# no tests, samples or shared libraries, and the SDL subsystems the game does
# not use (haptic, power, sensor, locale, misc, disk and offscreen drivers,
# Vulkan, and on Windows OpenGL ES) are off.
#
# The result is cached outside the clone, in
#   ${NUI_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/nuinui}/TARGET/KEY
# where KEY holds the target, the source package versions and a hash of the
# build recipe (flags, compiler version, toolchain file). A second run finds
# it and only prints it; a new version or new flags build a new KEY. A build
# is made in a temporary folder beside it and renamed into place only when all
# of it succeeded, so a killed build never leaves half a cache.
#
# The steps are in tools/setup/crosslibs/: apt_sources.sh (the private apt sources and the
# download of the source packages), recipe.sh (the per-target flags and the cache key) and
# libraries.sh (one function per library, and the pkg-config files).
#
# The last line of standard output is the prefix; all else goes to stderr:
#   prefix=$(sh tools/setup/crosslibs.sh windows | tail -n 1)
#   cmake ... -DCMAKE_PREFIX_PATH="$prefix"       # and/or
#   PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
#       pkg-config --cflags --libs sdl2 SDL2_ttf SDL2_image
# The .pc files list everything a static link needs in Libs (no --static
# needed). On Windows sdl2.pc brings SDL2main and -mwindows (a GUI program);
# add -mconsole after it for a program that writes to a console.
#
# Environment: JOBS (parallel compile jobs, default 2), NUI_CACHE_DIR,
# NUI_APT_MAX_AGE (minutes before the private package lists are fetched
# again, default 1440). Installs what it needs with apt-get when it is missing
# (as root, or through sudo).
set -eu

usage() {
    echo "usage: $0 web|windows" >&2
    exit 2
}
[ $# -eq 1 ] || usage
TARGET=$1
case $TARGET in
    web | windows) ;;
    *) usage ;;
esac

# Standard output is kept for the prefix alone.
exec 3>&1 1>&2

JOBS=${JOBS:-2}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
PARTS=$ROOT/tools/setup/crosslibs
CACHE_ROOT=${NUI_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/nuinui}
APT_MAX_AGE=${NUI_APT_MAX_AGE:-1440}
# Bump when the build steps change in a way that the hashed flags don't show.
RECIPE_REVISION=5

log() { printf 'crosslibs: %s\n' "$*" >&2; }
die() {
    log "error: $*"
    exit 1
}
now() { date +%s; }
case $JOBS in
    '' | *[!0-9]* | 0) die "JOBS must be a positive number, not '$JOBS'" ;;
esac
T0=$(now)

# ---------------------------------------------------------------------------
# Tools from Debian's packages.

. "$ROOT/tools/setup/packages.sh"
PACKAGES=$CROSSLIB_PACKAGES
case $TARGET in
    web) PACKAGES="$PACKAGES $CROSSLIB_WEB_PACKAGES" ;;
    windows) PACKAGES="$PACKAGES $CROSSLIB_WINDOWS_PACKAGES" ;;
esac
# shellcheck disable=SC2086  # one argument per package
sh "$ROOT/tools/setup/install_packages.sh" $PACKAGES

case $TARGET in
    web)
        # Emscripten's JavaScript optimiser needs acorn, which Debian installs
        # as a Node.js module (node-acorn) where this Node.js does not look.
        acorn=""
        for d in /usr/share/nodejs /usr/lib/nodejs; do
            if [ -d "$d/acorn" ]; then
                acorn=$d
                break
            fi
        done
        [ -n "$acorn" ] || die "no acorn module found for Node.js (package node-acorn)"
        NODE_PATH=${NODE_PATH:+$NODE_PATH:}$acorn
        export NODE_PATH
        # Debian's python3 for emcc: a python3 found first on PATH may be a
        # slower wrapper (pyenv's shims), paid on every compiled file.
        if [ -z "${EMSDK_PYTHON:-}" ] && [ -x /usr/bin/python3 ]; then
            EMSDK_PYTHON=/usr/bin/python3
            export EMSDK_PYTHON
        fi
        NODE=$(command -v node || command -v nodejs) || die "no node"
        COMPILER_ID="$(emcc --version | head -n 1)"
        ;;
    windows)
        TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
        [ -f "$TOOLCHAIN" ] || die "missing $TOOLCHAIN"
        COMPILER_ID="$(x86_64-w64-mingw32-gcc-posix --version | head -n 1) $(x86_64-w64-mingw32-g++-posix --version | head -n 1) mingw-w64-x86-64-dev $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"
        ;;
esac

mkdir -p "$CACHE_ROOT/$TARGET" "$CACHE_ROOT/sources"

# One run at a time on a cache folder (flock is from util-linux, essential
# on Debian; the lock goes with the process, so a killed run frees it).
lock() {
    # $1 = file descriptor number, $2 = lock file
    if command -v flock >/dev/null 2>&1; then
        if ! flock -n "$1"; then
            log "waiting for another run holding $2"
            flock "$1"
        fi
    fi
}

# ---------------------------------------------------------------------------
# Sources, the recipe and its key.

# shellcheck source=tools/setup/crosslibs/apt_sources.sh
. "$PARTS/apt_sources.sh"
fetch_sources
# shellcheck source=tools/setup/crosslibs/recipe.sh
. "$PARTS/recipe.sh"
FINAL=$CACHE_ROOT/$TARGET/$KEY

exec 9>"$CACHE_ROOT/$TARGET/.lock"
lock 9 "$CACHE_ROOT/$TARGET/.lock"

if [ -f "$FINAL/share/nuinui-crosslibs/recipe.txt" ]; then
    log "cached: $FINAL"
    printf '%s\n' "$FINAL" >&3
    exit 0
fi

# Holding the lock, any build folder left here is from a killed run.
for stale in "$CACHE_ROOT/$TARGET"/.build-*; do
    [ -e "$stale" ] || continue
    log "removing a stale build folder $stale"
    # (a step of a run killed with SIGKILL may still be writing there)
    rm -rf "$stale" 2>/dev/null || log "warning: could not remove all of $stale"
done

WORK=$CACHE_ROOT/$TARGET/.build-$KEY.$$
STAGE=$WORK/stage
SP=$STAGE$FINAL # the prefix as staged (installed with DESTDIR)
cleanup() { rm -rf "$WORK"; }
# A signal ends the step running (CMake, Ninja, the compilers: a process
# group of their own, see step) and then this script, whose exit removes the
# build folder; the cache is never touched.
CHILD=""
on_signal() {
    if [ -n "$CHILD" ]; then
        kill -TERM -- "-$CHILD" 2>/dev/null || kill -TERM "$CHILD" 2>/dev/null || true
        wait "$CHILD" 2>/dev/null || true
    fi
    exit "$1"
}
trap cleanup EXIT
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
trap 'on_signal 129' HUP
mkdir -p "$WORK/src" "$SP"
log "building $KEY with $JOBS jobs in $WORK"

# shellcheck source=tools/setup/crosslibs/libraries.sh
. "$PARTS/libraries.sh"
for pkg in $SOURCE_PACKAGES; do unpack "$pkg"; done
build_sdl2
build_freetype
build_sdl2_ttf
if [ "$TARGET" = windows ]; then build_sdl2_image; fi
write_pkg_config_files

# What was built, and how, beside the libraries.
mkdir -p "$SP/share/nuinui-crosslibs"
printf '%s\n' "$VERSIONS" >"$SP/share/nuinui-crosslibs/versions.txt"
printf '%s\n' "$RECIPE" >"$SP/share/nuinui-crosslibs/recipe.txt"

# Into place, whole: one rename on the same file system.
if [ -e "$FINAL" ]; then
    rm -rf "$FINAL.old.$$"
    mv "$FINAL" "$FINAL.old.$$"
    rm -rf "$FINAL.old.$$"
fi
mv "$SP" "$FINAL"
log "built $KEY in $(($(now) - T0)) s"
printf '%s\n' "$FINAL" >&3
