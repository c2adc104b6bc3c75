#!/bin/sh
# The page's main-thread time a second in headless Chromium on the battle, at 30 ticks a second,
# against a bare page that puts a 640 x 480 picture on a canvas 30 times a second
# (tests/web/measure_page.mjs, bench/web/bare_page.html). Installs Debian's chromium when it is
# missing and the browser test's packages (npm ci), then measures build-web (sh tools/ports/web.sh
# build first). ROUNDS sets the rounds (default 3), each about a minute.
set -eu
cd "$(dirname "$0")/../.."
[ -f build-web/index.html ] || { echo "measure_web_page: no build-web/index.html (sh tools/ports/web.sh build)" >&2; exit 2; }
. tools/page_test_packages.sh
install_page_test_packages $BROWSER_CHROMIUM_PACKAGES
cd tests/web
exec node measure_page.mjs "$@"
