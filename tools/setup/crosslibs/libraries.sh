# crosslibs/libraries.sh -- each library built from its unpacked source package into the stage,
# one function per library, and their pkg-config files. Sourced by tools/setup/crosslibs.sh,
# which sets WORK (the build folder), STAGE and SP (the prefix as staged), FINAL (the prefix the
# libraries are built for), POOL, TARGET, JOBS, TOOLCHAIN, NODE, the recipe's *_ARGS and
# VER_<package>.

# Unpacks a source package with Debian's patches applied.
unpack() {
    pkg=$1
    ver=""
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

# shellcheck disable=SC2086 # the *_ARGS lists are split on purpose
build_sdl2() { build SDL2 "$WORK/src/libsdl2" $COMMON_ARGS $SDL_ARGS; }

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

# shellcheck disable=SC2086
build_freetype() {
    trim_ftmodule
    build freetype "$WORK/src/freetype" $COMMON_ARGS $FT_ARGS
}

# shellcheck disable=SC2086
build_sdl2_ttf() { build SDL2_ttf "$WORK/src/libsdl2-ttf" $COMMON_ARGS $TTF_ARGS; }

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

# shellcheck disable=SC2086
build_sdl2_image() {
    fix_sdl2_image_config
    build SDL2_image "$WORK/src/libsdl2-image" $COMMON_ARGS $IMG_ARGS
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
write_pkg_config_files() {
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
}
