#!/bin/sh
# The web build played in headless Chromium (tests/web/browser_test.mjs): installs Debian's
# chromium when it is missing and the test's own packages (npm ci), then runs it against
# build-web (sh tools/web.sh build first). Saves docs/screenshots/browser-battle.png.
set -eu
cd "$(dirname "$0")/.."
[ -f build-web/index.html ] || { echo "web_browser_test: no build-web/index.html (sh tools/web.sh build)" >&2; exit 2; }
if [ ! -x /usr/bin/chromium ]; then
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends chromium
fi
cd tests/web
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund
exec node browser_test.mjs "$@"
