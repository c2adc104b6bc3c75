# shellcheck shell=sh
# Sourced by the scripts that drive the page in a browser: installs Debian's packages named (the
# browsers and what they need) and npm when the machine's Node.js brought none, then the page
# scripts' own packages in tests/web (npm ci), again whenever the lock file has changed since the
# last install. Run from the repository's root; leaves the current folder as it was.
. tools/setup/packages.sh

install_page_test_packages() {
    _page_packages="$*"
    command -v npm >/dev/null 2>&1 || _page_packages="$_page_packages npm"
    # shellcheck disable=SC2086  # one argument per package
    sh tools/setup/install_packages.sh $_page_packages
    if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.installed-lock.json; then
        (cd tests/web && npm ci --no-audit --no-fund &&
            cp package-lock.json node_modules/.installed-lock.json)
    fi
}
