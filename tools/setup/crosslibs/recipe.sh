# crosslibs/recipe.sh -- the recipe: every flag that shapes the libraries, per target. Paths are
# left out (they hold the key); what is here is hashed into the key. Sourced by
# tools/setup/crosslibs.sh after the sources are fetched (it uses TARGET, RECIPE_REVISION,
# COMPILER_ID, TOOLCHAIN and VER_<package>); sets COMMON_ARGS, SDL_ARGS, FT_ARGS, FT_MODULES,
# TTF_ARGS, IMG_ARGS, and RECIPE and KEY, the cache entry's name.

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

# shellcheck disable=SC2154 # VER_* are set by fetch_sources
KEY="$TARGET-sdl2_${VER_libsdl2}-ft_${VER_freetype}-ttf_${VER_libsdl2_ttf}"
# shellcheck disable=SC2154
[ "$TARGET" = windows ] && KEY="$KEY-image_${VER_libsdl2_image}"
KEY=$(printf '%s' "$KEY-$HASH" | tr -c 'A-Za-z0-9.+_-' '_')
