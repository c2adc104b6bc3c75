#!/bin/sh
# release.sh -- builds every download of this version into dist/:
#   nuinui_<v>_amd64.deb              the Debian package for PCs (tools/ports/deb.sh)
#   nuinui_<v>_arm64.deb              the Debian package for 64-bit ARM (tools/ports/deb.sh arm64)
#   nuinui-<v>-windows-x86_64.zip     the Windows program, to unzip anywhere (tools/ports/windows.sh)
#   nuinui-<v>-web.zip                the page's files for a web host (tools/ports/web.sh files),
#                                     with the licences
#   nuinui-<v>.tar.gz                 the sources, which build with the README's commands on a
#                                     machine without git
#   SHA256SUMS                        the SHA-256 sum of each, for sha256sum -c
# and checks that every one of them names the version of CMakeLists.txt (tools/checks/versions.sh).
# Each download is the same file whenever and wherever it is built from the same sources: every
# file in them is stamped with the release's date (debian/changelog, tools/setup/version.sh date),
# listed in sorted order, and holds no path or time of the build (tools/checks/reproduce.sh checks it).
# Installs what is missing. JOBS sets the parallel jobs (default 2), DIST another folder for the
# downloads.
set -eu
cd "$(dirname "$0")/../.."
. tools/stages.sh
. tools/setup/packages.sh
version=$(sh tools/setup/version.sh)
SOURCE_DATE_EPOCH=$(sh tools/setup/version.sh date)
export SOURCE_DATE_EPOCH
dist=${DIST:-dist}
native_arch=$(dpkg --print-architecture 2>/dev/null || echo amd64)
work=build-release

# What a download was built with, for the reproduction to compare like with like
# (tools/checks/reproduce.sh): $work/built-with/DOWNLOAD lists the installed Debian packages
# the build used, a line each. A Debian package's list is its .buildinfo's
# Installed-Build-Depends; any other download's is the versions of the packages named.
built_with_buildinfo() {
    awk '/^Installed-Build-Depends:/ { on = 1; next } /^[^ ]/ { on = 0 } on { sub(/^ +/, ""); print }' \
        "$2" >"$work/built-with/$1"
}
built_with_packages() {
    name=$1
    shift
    # shellcheck disable=SC2086  # one argument per package
    dpkg-query -W -f='${Package}:${Architecture} (= ${Version})\n' "$@" | LC_ALL=C sort -u \
        >"$work/built-with/$name"
}

# The sources as they stand (tools/setup/source_files.sh), under nuinui-<v>/.
source_archive() {
    # shellcheck disable=SC2086  # one argument per package
    sh tools/setup/install_packages.sh $RELEASE_PACKAGES
    sh tools/setup/source_files.sh | tar --null -T - --transform "s|^|nuinui-$version/|" \
        --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
        --mode=a+r,go-w -cf - | gzip -9n >"$dist/nuinui-$version.tar.gz"
    # shellcheck disable=SC2086  # one argument per package
    built_with_packages "nuinui-$version.tar.gz" $RELEASE_PACKAGES
}

# The pictures and sounds for the Windows and web builds, and the page's home-screen icons,
# drawn once: by the native build's
# generator when there is one (brought up to date first), else by a generator built here.
draw_data() {
    if [ -f build/CMakeCache.txt ] && grep -q '^NUI_DATA_DIR:PATH=$' build/CMakeCache.txt; then
        cmake --build build -j "${JOBS:-2}" --target nuinui_assets
        data=$PWD/build/assets
        web_icons=$PWD/build/web-icons
    else
        sh tools/setup/setup.sh play
        cmake -S assetgen -B "$work/assetgen" -DCMAKE_BUILD_TYPE=Release \
            -DNUI_ASSET_OUTPUT_DIR="$PWD/$work/assetgen/assets" \
            -DNUI_WEB_ICON_DIR="$PWD/$work/assetgen/web-icons"
        cmake --build "$work/assetgen" -j "${JOBS:-2}"
        data=$PWD/$work/assetgen/assets
        web_icons=$PWD/$work/assetgen/web-icons
    fi
}

debian_packages() {
    sh tools/ports/deb.sh
    cp "build-deb/nuinui_${version}_$native_arch.deb" "$dist/"
    built_with_buildinfo "nuinui_${version}_$native_arch.deb" "build-deb/nuinui_${version}_$native_arch.buildinfo"
}

arm64_package() {
    sh tools/ports/deb.sh arm64
    cp "build-deb-arm64/nuinui_${version}_arm64.deb" "$dist/"
    built_with_buildinfo "nuinui_${version}_arm64.deb" "build-deb-arm64/nuinui_${version}_arm64.buildinfo"
}

windows_zip() {
    NUI_DATA_DIR=$data sh tools/ports/windows.sh
    cp "build-win/nuinui-$version-windows-x86_64.zip" "$dist/"
    # shellcheck disable=SC2086  # one argument per package
    built_with_packages "nuinui-$version-windows-x86_64.zip" $WINDOWS_PACKAGES $CROSSLIB_PACKAGES \
        $CROSSLIB_WINDOWS_PACKAGES $FONT_SUBSET_PACKAGES
}

# The page's files (tools/ports/web.sh files) and the licences, in nuinui-web/.
web_zip() {
    NUI_DATA_DIR=$data NUI_WEB_ICON_DIR=$web_icons sh tools/ports/web.sh build
    page=$work/web/nuinui-web
    rm -rf "$work/web"
    mkdir -p "$page"
    for file in $(sh tools/ports/web.sh files); do
        cp "build-web/$file" "$page/"
    done
    cp LICENSE "$page/LICENSE.txt"
    cp LICENSE-ASSETS "$page/LICENSE-ASSETS.txt"
    cp build-web/data/NotoSansCJKjp-Bold-game-LICENSE.txt "$page/"
    /usr/bin/python3 tools/ports/make_zip.py "$dist/nuinui-$version-web.zip" "$page"
    # shellcheck disable=SC2086  # one argument per package
    built_with_packages "nuinui-$version-web.zip" $WEB_PACKAGES $CROSSLIB_PACKAGES \
        $CROSSLIB_WEB_PACKAGES $FONT_SUBSET_PACKAGES
}

versions() {
    sh tools/checks/versions.sh --deb "$dist/nuinui_${version}_$native_arch.deb" \
        --deb "$dist/nuinui_${version}_arm64.deb" --exe build-win/nuinui/nuinui.exe \
        --node build-web/nuinui-node.js --data build-web/data --page build-web
}

checksums() {
    (cd "$dist" && LC_ALL=C ls nuinui* | xargs sha256sum >SHA256SUMS.part && mv SHA256SUMS.part SHA256SUMS)
    cat "$dist/SHA256SUMS"
}

rm -rf "$dist" "$work/built-with"
mkdir -p "$dist" "$work/built-with"
stage "release: source archive" source_archive
stage "release: pictures and sounds" draw_data
stage "release: Debian package ($native_arch)" debian_packages
stage "release: Debian package (arm64)" arm64_package
stage "release: Windows zip" windows_zip
stage "release: web zip" web_zip
stage "release: versions" versions
stage "release: SHA256SUMS" checksums
stage_summary "release $version in $dist/"
