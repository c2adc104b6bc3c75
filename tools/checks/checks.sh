# One line per check, for the scripts that test a build against the native one
# (tools/checks/windows_test.sh, tools/checks/arm64_test.sh). Sourced; defines
#   pass TEXT       prints "ok   TEXT"
#   fail TEXT       prints "FAIL TEXT" and counts it
#   checks_end      prints how many failed and ends the script: status 1 when any did
failures=0
pass() { echo "ok   $*"; }
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
checks_end() {
    echo "$failures failed"
    [ "$failures" = 0 ] || exit 1
    exit 0
}
