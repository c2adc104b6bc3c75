#!/bin/sh
# windows.sh -- builds the game for Windows x86-64 on Debian, with the
# mingw-w64 -posix compilers, into a folder a player unzips and runs:
#
#   build-win/nuinui/nuinui.exe      statically linked: needs no DLL beside it;
#                                    with its icon, version and manifest
#   build-win/nuinui/assets/         the pictures, the sounds, the font subset
#   build-win/nuinui/*.txt           the licences: the game's (LICENSE.txt,
#                                    LICENSE-ASSETS.txt) and the font's
#   build-win/nuinui-VERSION-windows-x86_64.zip    that folder, zipped
#   build-win/cmake/                 the CMake build (also nuinui_maths_check.exe)
#
# The zip is the same file however often and wherever it is built: sorted
# entries stamped with the release's date (tools/setup/version.sh date), names in
# UTF-8 marked as such, nothing of the machine that built it
# (tools/ports/make_zip.py); the program's header holds no build time.
#
# The pictures and sounds are drawn by the generator built for this machine,
# or taken from NUI_DATA_DIR (a folder already generated, such as a native
# build's build/assets). Environment: JOBS (parallel jobs, default 2),
# NUI_DATA_DIR. Installs what is missing with apt-get (as root, or through
# sudo). tools/checks/windows_test.sh tests the result under Wine.
set -eu
cd "$(dirname "$0")/../.."

JOBS=${JOBS:-2}
OUT=build-win
BUILD=$OUT/cmake
DIST=$OUT/nuinui
FONT=NotoSansCJKjp-Bold-game.otf

log() { printf 'windows: %s\n' "$*" >&2; }
die() {
    log "error: $*"
    exit 1
}

. tools/setup/packages.sh
# shellcheck disable=SC2086  # one argument per package
sh tools/setup/install_packages.sh $WINDOWS_PACKAGES

VERSION=$(sh tools/setup/version.sh)
ZIP=nuinui-$VERSION-windows-x86_64.zip
SOURCE_DATE_EPOCH=$(sh tools/setup/version.sh date)
export SOURCE_DATE_EPOCH

prefix=$(sh tools/setup/crosslibs.sh windows | tail -n 1)
[ -d "$prefix/lib/pkgconfig" ] || die "tools/setup/crosslibs.sh windows gave no library prefix"

mkdir -p "$BUILD"
sh tools/ports/game_characters.sh "$BUILD/font-characters.txt"

data_option=""
if [ -n "${NUI_DATA_DIR:-}" ]; then
    data_option="-DNUI_DATA_DIR=$(realpath "$NUI_DATA_DIR")"
fi
log "configuring $BUILD"
# shellcheck disable=SC2086
cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_TESTING=OFF \
    -DNUI_MATHS_CHECK=ON $data_option >&2
log "building with $JOBS jobs"
cmake --build "$BUILD" -j "$JOBS" >&2

log "making the font subset"
sh tools/ports/font_subset.sh "$BUILD/$FONT" "$BUILD/font-characters.txt" >&2

log "gathering $DIST"
rm -rf "$DIST" "$OUT"/nuinui-*windows*.zip
mkdir -p "$DIST/assets"
x86_64-w64-mingw32-strip -o "$DIST/nuinui.exe" "$BUILD/nuinui.exe"
cp "$BUILD"/assets/*.bmp "$BUILD"/assets/*.wav "$BUILD/$FONT" "$DIST/assets/"
cp "$BUILD/${FONT%.otf}-LICENSE.txt" "$DIST/"
cp LICENSE "$DIST/LICENSE.txt"
cp LICENSE-ASSETS "$DIST/LICENSE-ASSETS.txt"

# Only Windows' own DLLs: everything else is linked in.
dlls=$(x86_64-w64-mingw32-objdump -p "$DIST/nuinui.exe" | sed -n 's/^\s*DLL Name: //p' | sort -u)
for dll in $dlls; do
    case $(printf '%s' "$dll" | tr 'A-Z' 'a-z') in
        kernel32.dll | user32.dll | gdi32.dll | winmm.dll | imm32.dll | ole32.dll | oleaut32.dll | \
            version.dll | advapi32.dll | setupapi.dll | shell32.dll | msvcrt.dll | api-ms-win-*) ;;
        *) die "nuinui.exe needs $dll, which Windows does not have" ;;
    esac
done
log "DLLs needed, all Windows' own: $(echo $dlls)"

/usr/bin/python3 tools/ports/make_zip.py "$OUT/$ZIP" "$DIST"
log "done: $DIST/nuinui.exe and $OUT/$ZIP ($(du -k "$OUT/$ZIP" | cut -f1) KiB)"
