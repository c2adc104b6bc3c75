#!/bin/sh
# arm64_test.sh -- tests the 64-bit ARM package (sh tools/ports/deb.sh arm64) as it is received: the
# .deb unpacked (dpkg-deb), its program run under qemu-aarch64 (Debian's qemu-user) with the
# arm64 libraries the package depends on (installed beside the machine's own by the multiarch
# build), against the native build (build/, or NATIVE=path/to/nuinui):
#   - the program is a 64-bit ARM one and names the version, and no multiply and add in it is
#     fused into one instruction (-ffp-contract=off held);
#   - every replay of tests/replays, the autopilot on each difficulty with seeds 3 and 11, and
#     random keys on each difficulty with seeds 5 and 17 give byte-identical traces (the runs of
#     tools/trace_runs.sh), with the package's own pictures and sounds;
#   - the maths check built with the package (nuinui_maths_check beside it) finds the native
#     maths: the compiler fused no multiply and add.
#   sh tools/checks/arm64_test.sh [PACKAGE.deb]     (default build-deb-arm64/nuinui_<version>_arm64.deb)
# Prints one line per check; exits 1 when any failed.
set -eu
cd "$(dirname "$0")/../.."
version=$(sh tools/setup/version.sh)
deb=${1:-build-deb-arm64/nuinui_${version}_arm64.deb}
maths=${MATHS:-build-deb-arm64/nuinui_maths_check}
native=${NATIVE:-build/nuinui}
. tools/setup/packages.sh
# shellcheck disable=SC2086  # one argument per package
sh tools/setup/install_packages.sh $ARM64_PACKAGES
qemu=$(command -v qemu-aarch64) || { echo "arm64_test: no qemu-aarch64 (package qemu-user)" >&2; exit 1; }
for f in "$deb" "$maths" "$native"; do
    [ -e "$f" ] || { echo "arm64_test: missing $f (sh tools/ports/deb.sh arm64, and a native build)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. tools/checks/checks.sh

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/games/nuinui
data=$work/root/usr/share/nuinui
# The arm64 libraries and their loader are where Debian's multiarch puts them, in the machine's
# own folders: qemu looks there (-L /).
arm() { "$qemu" -L / "$@"; }

machine=$(readelf -h "$program" | sed -n 's/^ *Machine: *//p')
reported=$(arm "$program" --version 2>/dev/null | head -n 1 || true)
if [ "$machine" = AArch64 ] && [ "$reported" = "nuinui $version" ]; then
    pass "the package's program: $machine, $reported"
else
    fail "the package's program: machine '$machine', --version '$reported'"
fi

# -ffp-contract=off held: no multiply and add fused into one instruction, which rounds once
# where the other builds round twice (fmadd and its kin, and their vector forms).
fused=$(aarch64-linux-gnu-objdump -d "$program" | grep -cE '\s(fn?m(add|sub)|fml[as])\s' || true)
if [ "$fused" = 0 ]; then
    pass "the package's program fuses no multiply and add"
else
    fail "the package's program has $fused fused multiply-add instructions"
fi

same_trace() {
    label=$1
    shift
    "$native" --headless --data "$data" "$@" --trace "$work/native.jsonl" >/dev/null 2>&1 || true
    arm "$program" --headless --data "$data" "$@" --trace "$work/arm64.jsonl" >/dev/null 2>"$work/arm64.err" || true
    if [ -s "$work/native.jsonl" ] && cmp -s "$work/native.jsonl" "$work/arm64.jsonl"; then
        pass "trace $label ($(wc -l <"$work/arm64.jsonl") ticks)"
    else
        fail "trace $label"
        head -n 3 "$work/arm64.err"
    fi
}
# --verify of a file by both programs: the same games and status.
same_verify() {
    "$native" --data "$data" --verify "$2" >"$work/native.out" 2>&1 || echo "exit $?" >>"$work/native.out"
    arm "$program" --data "$data" --verify "$2" >"$work/arm64.out" 2>&1 || echo "exit $?" >>"$work/arm64.out"
    if grep -q "^game " "$work/native.out" && cmp -s "$work/native.out" "$work/arm64.out"; then
        pass "--verify $1 ($(grep -c '^game ' "$work/native.out") games)"
    else
        fail "--verify $1"
        diff "$work/native.out" "$work/arm64.out" | head -n 6
    fi
}
. tools/trace_runs.sh
trace_runs same_trace "$work"
verify_runs same_verify "$work" "$native" "$data"

arm "$maths" >"$work/maths.txt" 2>&1 || true
if [ "$(grep -c 'as expected' "$work/maths.txt")" = 3 ]; then
    pass "maths: rounded results as natively"
else
    fail "maths:"
    cat "$work/maths.txt"
fi

checks_end
