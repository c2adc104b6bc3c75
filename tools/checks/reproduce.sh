#!/bin/sh
# reproduce.sh -- checks that the downloads in dist/ are what their sources make, byte for byte:
# the source archive of dist/ is unpacked into a new folder (build-reproduce/, no .git there,
# and git out of reach, as on a machine without it), every download is built again there with
# tools/ports/release.sh, later and in another folder than the first time, and the two SHA256SUMS
# must be the same. When a file differs, diffoscope (Debian's diffoscope-minimal, installed
# then) shows where. In a clean git work tree it first checks that the source archive holds
# exactly what `git archive HEAD` holds.
#   sh tools/checks/reproduce.sh [DIST]        (default dist)
# The cross libraries come from the same cache (tools/setup/crosslibs.sh), like the Debian packages
# both builds are made with. Each build records the Debian packages each download was built
# with (build-release/built-with/); a download whose two builds differ is shown with diffoscope
# when both were built with the same packages, and named as built with other packages when not.
set -eu
cd "$(dirname "$0")/../.."
dist=$(cd "${1:-dist}" && pwd)
version=$(sh tools/setup/version.sh)
archive=$dist/nuinui-$version.tar.gz
[ -f "$archive" ] && [ -f "$dist/SHA256SUMS" ] ||
    { echo "reproduce: no $archive or SHA256SUMS (sh tools/ports/release.sh first)" >&2; exit 2; }
work=$PWD/build-reproduce
rm -rf "$work"
mkdir -p "$work/no-git"
tar -xzf "$archive" -C "$work"
tree=$work/nuinui-$version
[ ! -e "$tree/.git" ] || { echo "reproduce: the source archive holds a .git" >&2; exit 1; }
# Where this is a clean git work tree, the archive holds exactly what `git archive HEAD` holds.
if command -v git >/dev/null 2>&1 && git rev-parse --git-dir >/dev/null 2>&1 &&
    [ -z "$(git status --porcelain --untracked-files=no)" ]; then
    mkdir "$work/git-archive"
    git archive HEAD | tar -x -C "$work/git-archive"
    if diff -r "$work/git-archive" "$tree" >"$work/git-archive.diff"; then
        echo "reproduce: the source archive holds what git archive HEAD holds"
    else
        echo "reproduce: the source archive differs from git archive HEAD:" >&2
        head -n 20 "$work/git-archive.diff" >&2
        exit 1
    fi
    rm -rf "$work/git-archive"
fi
# A machine without git: any use of it fails as it would there.
printf '#!/bin/sh\necho "git: not found" >&2\nexit 127\n' >"$work/no-git/git"
chmod +x "$work/no-git/git"

echo "reproduce: building every download again in $tree"
(cd "$tree" && PATH="$work/no-git:$PATH" DIST="$work/dist" sh tools/ports/release.sh)

# diffoscope is installed only when a download differs, to show where.
if ! cmp -s "$dist/SHA256SUMS" "$work/dist/SHA256SUMS"; then
    . tools/setup/packages.sh
    # shellcheck disable=SC2086  # one argument per package
    sh tools/setup/install_packages.sh $REPRODUCE_PACKAGES >&2
fi
SHOW=diffoscope sh tools/checks/compare_builds.sh "$dist" "$PWD/build-release/built-with" \
    "$work/dist" "$tree/build-release/built-with"
