#!/bin/sh
# The player's settings in the page's local storage, checked in headless Chromium
# (tests/web/settings_test.mjs): a broken text warned of, kept aside and written anew, and a key
# rebound on the options screen kept for the next visit. Installs Debian's chromium, npm and
# the test's own packages (npm ci) when they are missing; needs build-web (sh tools/ports/web.sh build).
set -eu
cd "$(dirname "$0")/../.."
[ -f build-web/index.html ] || { echo "web_settings_test: no build-web/index.html (sh tools/ports/web.sh build)" >&2; exit 2; }
. tools/page_test_packages.sh
install_page_test_packages $BROWSER_CHROMIUM_PACKAGES
cd tests/web
exec node settings_test.mjs "$@"
