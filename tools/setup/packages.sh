# shellcheck shell=sh
# Every Debian package the scripts install, one list per job, in one place. Each script sources
# this file and installs its own list (tools/setup/install_packages.sh), so that it works alone;
# `sh tools/setup/setup.sh all` installs every list at once, and the test command does that
# before its first build, so that no later install can upgrade a package (the C library's
# headers, say) under a build that is made again afterwards and compared.

# Building and playing: the compiler, CMake, SDL2, fontconfig and the Japanese font, and Cairo
# and Pango for the picture generator.
PLAY_PACKAGES="build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
libfontconfig-dev fonts-noto-cjk libcairo2-dev libpango1.0-dev"

# The tests' libraries, Google Benchmark, clang with its sanitizer and fuzzer runtimes, and the
# real-window tests' X server, window manager, key sender and ImageMagick to photograph a window.
TEST_PACKAGES="nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev clang
libclang-rt-14-dev xvfb xdotool xauth openbox procps x11-utils imagemagick"

# The Debian package: the packaging tools, lintian, the desktop-entry and metainfo validators,
# and debootstrap for the installed package's test.
DEB_PACKAGES="debhelper dpkg-dev lintian desktop-file-utils appstream debootstrap"

# The 64-bit ARM package: the cross compilers and qemu to run it (its arm64 build dependencies
# come from debian/control, through multiarch).
ARM64_PACKAGES="crossbuild-essential-arm64 qemu-user binutils binutils-aarch64-linux-gnu"

# The libraries built from Debian's sources for the cross builds (tools/setup/crosslibs.sh).
CROSSLIB_PACKAGES="cmake ninja-build pkg-config dpkg-dev xz-utils debian-archive-keyring"
CROSSLIB_WEB_PACKAGES="emscripten node-acorn"
CROSSLIB_WINDOWS_PACKAGES="gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev"

# The fonts' subset shipped with the Windows and web builds (pyftsubset).
FONT_SUBSET_PACKAGES="fonts-noto-cjk fonttools python3-fonttools fontconfig"

# The Windows zip, built with mingw-w64 and run under Wine.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 python3 fonttools
fonts-noto-cjk cmake pkg-config make g++ libcairo2-dev libpango1.0-dev libfontconfig-dev"

# The page and the Node.js program, built with emscripten.
WEB_PACKAGES="emscripten nodejs fonts-noto-cjk pkg-config cmake build-essential libcairo2-dev
libpango1.0-dev libfontconfig-dev fonttools"

# The browsers the page is played in, per engine (npm comes with them where Node.js brought
# none: tools/page_test_packages.sh).
BROWSER_CHROMIUM_PACKAGES="chromium"
BROWSER_FIREFOX_PACKAGES="firefox-esr"
BROWSER_WEBKIT_PACKAGES="webkit2gtk-driver xvfb"
BROWSER_PACKAGES="$BROWSER_CHROMIUM_PACKAGES $BROWSER_FIREFOX_PACKAGES $BROWSER_WEBKIT_PACKAGES"

# The release's archives, and what the reproduction shows a difference with.
RELEASE_PACKAGES="tar gzip"
REPRODUCE_PACKAGES="diffoscope-minimal binutils unzip xxd python3-debian"

ALL_PACKAGES="$PLAY_PACKAGES $TEST_PACKAGES $DEB_PACKAGES $ARM64_PACKAGES $CROSSLIB_PACKAGES
$CROSSLIB_WEB_PACKAGES $CROSSLIB_WINDOWS_PACKAGES $FONT_SUBSET_PACKAGES $WINDOWS_PACKAGES
$WEB_PACKAGES $BROWSER_PACKAGES $RELEASE_PACKAGES $REPRODUCE_PACKAGES"
