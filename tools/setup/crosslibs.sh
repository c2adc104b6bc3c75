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

PACKAGES="cmake ninja-build pkg-config dpkg-dev xz-utils debian-archive-keyring"
case $TARGET in
    web) PACKAGES="$PACKAGES emscripten node-acorn" ;;
    windows) PACKAGES="$PACKAGES gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev" ;;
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
# Sources: a private apt configuration made from the machine's mirrors.

APT_DIR=$CACHE_ROOT/sources/apt
POOL=$CACHE_ROOT/sources/pool
mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" \
    "$APT_DIR/cache/archives/partial" "$POOL"

apt_private() {
    # $1 = apt-get or apt-cache, then its arguments.
    cmd=$1
    shift
    if [ "$(id -u)" -eq 0 ]; then
        # apt's download user _apt cannot enter a private folder under
        # /root; download as root, as apt itself would after a warning.
        set -- -o APT::Sandbox::User=root "$@"
    fi
    "$cmd" -o "Dir::Etc::SourceList=$APT_DIR/debian-src.sources" \
        -o "Dir::Etc::SourceParts=$APT_DIR/sources.list.d" \
        -o "Dir::State::Lists=$APT_DIR/lists" \
        -o "Dir::Cache=$APT_DIR/cache" \
        -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" \
        "$@"
}

# deb822 stanzas with Types: deb-src for every enabled "deb" entry of the
# machine: deb822 .sources files and classic one-line .list files.
make_source_list() {
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk '
            function reset() { types = ""; uris = ""; suites = ""; comps = ""; signed = ""; trusted = ""; enabled = ""; last = "" }
            function flush() {
                if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled !~ /^(no|false|0)$/ && uris != "" && suites != "") {
                    print "Types: deb-src"
                    print "URIs: " uris
                    print "Suites: " suites
                    if (comps != "") print "Components: " comps
                    if (signed != "") print "Signed-By:" signed
                    if (trusted != "") print "Trusted: " trusted
                    print ""
                }
                reset()
            }
            BEGIN { reset() }
            /^#/ { next }
            /^[ \t]*$/ { flush(); next }
            /^[ \t]/ { if (last == "signed-by") signed = signed "\n" $0; next }
            {
                i = index($0, ":"); if (i == 0) next
                key = tolower(substr($0, 1, i - 1)); val = substr($0, i + 1); sub(/^[ \t]+/, "", val); sub(/[ \t]+$/, "", val)
                last = key
                if (key == "types") types = val
                else if (key == "uris") uris = val
                else if (key == "suites") suites = val
                else if (key == "components") comps = val
                else if (key == "signed-by") signed = (val == "" ? "" : " " val)
                else if (key == "trusted") trusted = val
                else if (key == "enabled") enabled = tolower(val)
            }
            END { flush() }
        ' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk '
            /^[ \t]*deb[ \t]/ {
                line = $0; sub(/^[ \t]*deb[ \t]+/, "", line); sub(/[ \t]*#.*$/, "", line)
                signed = ""; trusted = ""
                if (line ~ /^\[/) {
                    opts = substr(line, 2, index(line, "]") - 2); line = substr(line, index(line, "]") + 1)
                    n = split(opts, o, /[ \t]+/)
                    for (k = 1; k <= n; k++) {
                        if (o[k] ~ /^signed-by=/) { signed = o[k]; sub(/^signed-by=/, "", signed) }
                        if (o[k] ~ /^trusted=/) { trusted = o[k]; sub(/^trusted=/, "", trusted) }
                    }
                }
                n = split(line, w, /[ \t]+/); j = 1; while (j <= n && w[j] == "") j++
                if (n - j < 1) next
                print "Types: deb-src"; print "URIs: " w[j]; print "Suites: " w[j + 1]
                comps = ""; for (k = j + 2; k <= n; k++) if (w[k] != "") comps = comps (comps == "" ? "" : " ") w[k]
                if (comps != "") print "Components: " comps
                if (signed != "") print "Signed-By: " signed
                if (trusted != "") print "Trusted: " trusted
                print ""
            }
        ' "$f"
    done
}

SOURCE_PACKAGES="libsdl2 freetype libsdl2-ttf"
[ "$TARGET" = windows ] && SOURCE_PACKAGES="$SOURCE_PACKAGES libsdl2-image"

exec 8>"$CACHE_ROOT/sources/.lock"
lock 8 "$CACHE_ROOT/sources/.lock"

make_source_list >"$APT_DIR/debian-src.sources.new"
[ -s "$APT_DIR/debian-src.sources.new" ] || die "no deb entries found in the machine's apt sources"
need_update=no
if ! cmp -s "$APT_DIR/debian-src.sources.new" "$APT_DIR/debian-src.sources"; then
    mv "$APT_DIR/debian-src.sources.new" "$APT_DIR/debian-src.sources"
    need_update=yes
else
    rm -f "$APT_DIR/debian-src.sources.new"
fi
if [ ! -f "$APT_DIR/updated" ] || [ -n "$(find "$APT_DIR/updated" -mmin "+$APT_MAX_AGE")" ]; then
    need_update=yes
fi
if [ $need_update = yes ]; then
    log "fetching the source package lists (private apt lists in $APT_DIR)"
    if apt_private apt-get -q update >"$APT_DIR/update.log" 2>&1; then
        touch "$APT_DIR/updated"
    else
        cat "$APT_DIR/update.log" >&2
        log "warning: apt-get update failed; using the lists there are"
    fi
fi

# The version apt would fetch for each source package, from its .dsc name.
VERSIONS=""
for pkg in $SOURCE_PACKAGES; do
    dsc=$(apt_private apt-get source --only-source --print-uris "$pkg" 2>/dev/null |
        awk -v p="$pkg" '/^'"'"'/ && $2 ~ "^" p "_.*\\.dsc$" { print $2; exit }')
    [ -n "$dsc" ] || die "no source package $pkg in the lists (see $APT_DIR/update.log)"
    ver=${dsc#"${pkg}_"}
    ver=${ver%.dsc}
    VERSIONS="$VERSIONS $pkg=$ver"
    eval "VER_$(echo "$pkg" | tr -c 'a-z0-9\n' '_')=\$ver"
done
VERSIONS=${VERSIONS# }
log "source packages: $VERSIONS"

# Downloads each source package once into $POOL/<pkg>_<ver> (checked by apt
# against the signed lists).
fetch_source() {
    pkg=$1
    ver=$2
    dir=$POOL/${pkg}_$ver
    [ -f "$dir/${pkg}_$ver.dsc" ] && return 0
    tmp=$POOL/.fetch-${pkg}_$ver.$$
    rm -rf "$tmp"
    mkdir -p "$tmp"
    log "downloading source package $pkg $ver"
    if ! (cd "$tmp" && apt_private apt-get -q source --only-source --download-only "$pkg=$ver") >"$tmp.log" 2>&1; then
        cat "$tmp.log" >&2
        rm -rf "$tmp" "$tmp.log"
        die "apt-get source $pkg=$ver failed"
    fi
    rm -f "$tmp.log"
    rm -rf "$dir"
    mv "$tmp" "$dir"
}
# Holding the lock, any download folder left here is from a killed run.
for stale in "$POOL"/.fetch-*; do
    [ -e "$stale" ] && rm -rf "$stale"
done
for pv in $VERSIONS; do
    fetch_source "${pv%%=*}" "${pv#*=}"
done
exec 8>&-

# ---------------------------------------------------------------------------
# The recipe: every flag that shapes the libraries. Paths are left out (they
# hold the key); what is here is hashed into the key.

COMMON_ARGS="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_BINDIR=bin -DCMAKE_INSTALL_INCLUDEDIR=include"

# SDL2: static only, no SDL2_test, no tests; subsystems the game never calls
# are off (it uses video+render, events, timer, audio, joystick and game
# controllers, the virtual joystick, and the dummy video and audio drivers for
# headless runs). SDL_HIDAPI stays on: SDL's virtual joystick depends on it,
# and on Windows it drives PlayStation and Switch pads.
SDL_ARGS="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_INSTALL_TESTS=OFF -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF -DSDL_WERROR=OFF
 -DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
 -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYAUDIO=ON -DSDL_DUMMYVIDEO=ON -DSDL_VULKAN=OFF
 -DSDL_HIDAPI=ON -DSDL_VIRTUAL_JOYSTICK=ON"
case $TARGET in
    # The browser: Emscripten's video (canvas, WebGL through OpenGL ES 2),
    # audio (Web Audio), joystick (Gamepad API), filesystem and timers are
    # SDL's defaults there and stay; no pthreads (they would need a
    # cross-origin isolated page).
    web) SDL_ARGS="$SDL_ARGS -DSDL_OPENGLES=ON -DSDL_PTHREADS=OFF" ;;
    # Windows: the windows video driver with the Direct3D and OpenGL
    # renderers, WASAPI/DirectSound audio, XInput/DirectInput/HIDAPI pads.
    # OpenGL ES would need ANGLE's DLLs: off.
    windows) SDL_ARGS="$SDL_ARGS -DSDL_OPENGL=ON -DSDL_OPENGLES=OFF -DSDL_DIRECTX=ON -DSDL_WASAPI=ON -DSDL_XINPUT=ON -DSDL_RENDER_D3D=ON -DSDL2_DISABLE_SDL2MAIN=OFF" ;;
esac

# FreeType: no external libraries (zlib, bzip2, libpng, HarfBuzz, Brotli);
# gzip-compressed fonts use its internal zlib. The game's fonts are OpenType
# (CFF) and TrueType, so only those drivers are registered (FreeType's
# ftmodule.h is cut down, see trim_ftmodule): the unused drivers are then left
# out of every link.
FT_ARGS="-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
FT_MODULES="autofit_module_class tt_driver_class cff_driver_class psaux_module_class psnames_module_class
 pshinter_module_class sfnt_module_class ft_smooth_renderer_class ft_raster1_renderer_class"

TTF_ARGS="-DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON"

# SDL2_image: PNG only, through stb_image (load) and miniz (save), both in its
# source; no libpng or zlib, no WIC, every other format off.
IMG_ARGS="-DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_INSTALL=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
 -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON
 -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF
 -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF
 -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF"

case $TARGET in
    web) TOOLCHAIN_TEXT="emcmake" ;;
    windows) TOOLCHAIN_TEXT=$(cat "$TOOLCHAIN") ;;
esac
RECIPE="revision=$RECIPE_REVISION
target=$TARGET
compiler=$COMPILER_ID
common=$COMMON_ARGS
sdl=$SDL_ARGS
freetype=$FT_ARGS modules=$FT_MODULES
ttf=$TTF_ARGS
image=$IMG_ARGS
toolchain=$TOOLCHAIN_TEXT"
HASH=$(printf '%s\n' "$RECIPE" | sha256sum | cut -c1-12)

# shellcheck disable=SC2154 # VER_* are set through eval above
KEY="$TARGET-sdl2_${VER_libsdl2}-ft_${VER_freetype}-ttf_${VER_libsdl2_ttf}"
# shellcheck disable=SC2154
[ "$TARGET" = windows ] && KEY="$KEY-image_${VER_libsdl2_image}"
KEY=$(printf '%s' "$KEY-$HASH" | tr -c 'A-Za-z0-9.+_-' '_')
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

# Unpacks a source package with Debian's patches applied.
unpack() {
    pkg=$1
    eval "ver=\$VER_$(echo "$pkg" | tr -c 'a-z0-9\n' '_')"
    dpkg-source -x --no-copy "$POOL/${pkg}_$ver/${pkg}_$ver.dsc" "$WORK/src/$pkg" >"$WORK/unpack-$pkg.log" 2>&1 ||
        {
            cat "$WORK/unpack-$pkg.log" >&2
            die "dpkg-source -x $pkg failed"
        }
}

# Runs one command, output appended to the file $1, in a process group of its
# own (setsid, from util-linux) and in the background, so that a signal to
# this script is handled at once and ends exactly that group.
step() {
    out=$1
    shift
    if command -v setsid >/dev/null 2>&1; then
        setsid "$@" >>"$out" 2>&1 </dev/null &
    else
        "$@" >>"$out" 2>&1 </dev/null &
    fi
    CHILD=$!
    rc=0
    wait "$CHILD" || rc=$?
    CHILD=""
    return $rc
}

# Configures, builds and installs (into the stage) one CMake project.
#   build NAME SRCDIR ARGS...
build() {
    name=$1
    src=$2
    shift 2
    bld=$WORK/build-$name
    blog=$WORK/$name.log
    t=$(now)
    log "  $name: configure, build ($JOBS jobs), install"
    set -- -S "$src" -B "$bld" -G Ninja \
        -DCMAKE_INSTALL_PREFIX="$FINAL" -DCMAKE_PREFIX_PATH="$SP" "$@"
    case $TARGET in
        web)
            # CMake runs test programs under node; this Node.js needs
            # --no-experimental-fetch for Emscripten 3.1.6's loader.
            # The toolchain file runs `emcc -v` for every try_compile unless
            # it is handed the versions it found: a second per check saved.
            set -- "$@" -DCMAKE_FIND_ROOT_PATH="$SP" \
                "-DCMAKE_TRY_COMPILE_PLATFORM_VARIABLES=EMSCRIPTEN_VERSION;CMAKE_C_COMPILER_VERSION;CMAKE_CXX_COMPILER_VERSION" \
                "-DCMAKE_CROSSCOMPILING_EMULATOR=$NODE;--no-experimental-fetch"
            configure=emcmake
            ;;
        windows)
            set -- "$@" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN"
            configure=
            ;;
    esac
    : >"$blog"
    # The build folder's name (it holds this run's number) is kept out of the libraries: the
    # source paths that reach a program (SDL's assertion messages) are the same in every build.
    prefix_map="-ffile-prefix-map=$WORK/="
    # shellcheck disable=SC2086 # $configure is empty or one word
    if ! { step "$blog" env CFLAGS="$prefix_map" CXXFLAGS="$prefix_map" $configure cmake "$@" &&
        step "$blog" cmake --build "$bld" -j "$JOBS" &&
        step "$blog" env DESTDIR="$STAGE" cmake --install "$bld"; }; then
        tail -n 60 "$blog" >&2
        cp "$blog" "$CACHE_ROOT/$TARGET/last-failure.log" 2>/dev/null || true
        die "$name failed (log: $CACHE_ROOT/$TARGET/last-failure.log)"
    fi
    log "  $name: done in $(($(now) - t)) s"
}

# FreeType's module list (include/freetype/config/ftmodule.h, the file its
# documentation says to edit) cut down to $FT_MODULES, in the unpacked source.
trim_ftmodule() {
    h=$WORK/src/freetype/include/freetype/config/ftmodule.h
    # shellcheck disable=SC2086 # split on purpose
    alt=$(echo $FT_MODULES | tr ' ' '|')
    # FreeType's own order, less the modules not listed.
    grep -E "^FT_USE_MODULE\\(.*[ ,]($alt) *\\)" "$h" >"$h.new" || true
    # shellcheck disable=SC2086 # split on purpose
    set -- $FT_MODULES
    [ "$(wc -l <"$h.new")" -eq $# ] || die "FreeType's ftmodule.h lacks some of: $FT_MODULES"
    mv "$h.new" "$h"
}

# SDL2_image 2.6.3's CMake package asks find_dependency(PNG) whenever PNG is
# on, even when stb_image and miniz do the work and nothing links libpng;
# a program's find_package(SDL2_image) would then fail. Asked only when
# libpng is really used.
fix_sdl2_image_config() {
    f=$WORK/src/libsdl2-image/SDL2_imageConfig.cmake.in
    sed 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)$/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_BACKEND_WIC AND NOT SDL2IMAGE_BACKEND_IMAGEIO AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)/' \
        "$f" >"$f.new"
    grep -q 'SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB' "$f.new" ||
        die "SDL2_imageConfig.cmake.in changed: its find_dependency(PNG) line was not found"
    mv "$f.new" "$f"
}

# shellcheck disable=SC2086 # the *_ARGS lists are split on purpose
{
    for pkg in $SOURCE_PACKAGES; do unpack "$pkg"; done

    build SDL2 "$WORK/src/libsdl2" $COMMON_ARGS $SDL_ARGS

    trim_ftmodule
    build freetype "$WORK/src/freetype" $COMMON_ARGS $FT_ARGS

    build SDL2_ttf "$WORK/src/libsdl2-ttf" $COMMON_ARGS $TTF_ARGS
    if [ "$TARGET" = windows ]; then
        fix_sdl2_image_config
        build SDL2_image "$WORK/src/libsdl2-image" $COMMON_ARGS $IMG_ARGS
    fi
}

# pkg-config files. The libraries are static, so what a program must link
# with them goes into Libs and Requires (not the .private fields), and
# `pkg-config --libs` without --static is enough: SDL2_ttf and
# SDL2_image write no .pc for a static build, so they get theirs here, and
# SDL2's own has its Libs.private folded into Libs.
upstream() { printf '%s\n' "$1" | sed 's/-[^-]*$//; s/+dfsg.*//; s/^[0-9]*://'; }
write_pc() {
    # write_pc NAME VERSION REQUIRES DESCRIPTION
    lib="-L\${libdir} -l$1"
    cat >"$SP/lib/pkgconfig/$1.pc" <<EOF
prefix=$FINAL
exec_prefix=\${prefix}
libdir=\${exec_prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $4 (static, built by tools/setup/crosslibs.sh)
Version: $2
Requires: $3
Libs: $lib
Cflags: -I\${includedir}/SDL2
EOF
}
write_pc SDL2_ttf "$(upstream "$VER_libsdl2_ttf")" "sdl2 freetype2" "TrueType font library for SDL2, with FreeType"
if [ "$TARGET" = windows ]; then
    write_pc SDL2_image "$(upstream "$VER_libsdl2_image")" "sdl2" "image library for SDL2, PNG only (stb_image, miniz)"
fi
awk '
    /^Libs:/ { libs = $0; next }
    /^Libs.private:/ { priv = $0; sub(/^Libs.private:/, "", priv); next }
    { line[++n] = $0 }
    END { for (i = 1; i <= n; i++) print line[i]; print libs priv }
' "$SP/lib/pkgconfig/sdl2.pc" >"$SP/lib/pkgconfig/sdl2.pc.new"
mv "$SP/lib/pkgconfig/sdl2.pc.new" "$SP/lib/pkgconfig/sdl2.pc"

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
