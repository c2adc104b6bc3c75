#!/bin/sh
# The reproduction's comparison of two builds: the same downloads pass; a download that differs
# is named as made with other packages when its two builds' package records differ (and the
# package is named), and as unreproducible when they are the same.
#   sh tests/checks/compare_builds_test.sh tools/checks/compare_builds.sh
set -eu
compare=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# One build: two downloads, their sums and what each was built with.
build() { # $1 folder, $2 the package's bytes, $3 the C library's version it was built with
    mkdir -p "$1/dist" "$1/with"
    printf 'sources' >"$1/dist/nuinui.tar.gz"
    printf '%s' "$2" >"$1/dist/nuinui.deb"
    (cd "$1/dist" && sha256sum nuinui.deb nuinui.tar.gz >SHA256SUMS)
    echo "tar:amd64 (= 1.34)" >"$1/with/nuinui.tar.gz"
    printf 'libc6-dev:amd64 (= %s)\nmake:amd64 (= 4.3)\n' "$3" >"$1/with/nuinui.deb"
}
run() { # $1 first, $2 again: status and standard error in $dir/out
    set +e
    sh "$compare" "$dir/$1/dist" "$dir/$1/with" "$dir/$2/dist" "$dir/$2/with" >/dev/null 2>"$dir/out"
    status=$?
    set -e
}
build "$dir/same-a" bytes u14
build "$dir/same-b" bytes u14
build "$dir/other-bytes" bytes2 u14
build "$dir/other-libc" bytes2 u15

run same-a same-b
[ "$status" = 0 ] || fail "the same downloads are refused: $(cat "$dir/out")"

run same-a other-libc
[ "$status" = 1 ] || fail "a download built with another C library passes"
grep -q "nuinui.deb: not comparable: its two builds were made with other Debian packages" "$dir/out" ||
    fail "the package built with another C library is not named so: $(cat "$dir/out")"
grep -q "> libc6-dev:amd64 (= u15)" "$dir/out" || fail "the package that differs is not named"
! grep -q "unreproducible" "$dir/out" || fail "a build with other packages is called unreproducible"
! grep -q "make:amd64" "$dir/out" || fail "a package that is the same is named"

run same-a other-bytes
[ "$status" = 1 ] || fail "a download that differs passes"
grep -q "nuinui.deb: unreproducible: built from the same sources with the same packages" "$dir/out" ||
    fail "an unreproducible package is not named so: $(cat "$dir/out")"
! grep -q "nuinui.tar.gz" "$dir/out" || fail "the download that is the same is named"
echo "compare_builds: 3 cases passed"
