#!/bin/sh
# The web build played in three browser engines against build-web (sh tools/ports/web.sh build first):
#   Chromium  (Debian's chromium, puppeteer-core over the DevTools protocol): the desktop checks,
#             the phone held sideways and upright played by touch, the page offline, the runs
#             kept on the page with their links (verified with build/nuinui when it is there:
#             NUI_NATIVE_PROGRAM names another);
#   Firefox   (Debian's firefox-esr, puppeteer-core over WebDriver BiDi): the same;
#   WebKit    (Debian's webkit2gtk-driver, WebDriver over HTTP, in Xvfb): the desktop checks and
#             the page offline (its driver cannot touch).
# Installs the browsers, Xvfb and npm when they are missing, and the test's own packages (npm ci).
# First the page scripts' own units (node --test): what an engine that lacks an emulation command
# gets, a note naming it and the other checks (tests/web/emulation.mjs).
# Saves Chromium's pictures of a battle and of the phones (browser-battle.png, phone-*.png) in a
# temporary folder, or in NUI_PICTURE_DIR: NUI_PICTURE_DIR=docs/screenshots renews the README's.
#   sh tools/checks/web_browser_test.sh [FOLDER] [ENGINE...]
# FOLDER is the page's files (default build-web; a web download unpacked, say); the game for
# Node.js, which some checks play, is build-web's either way. ENGINE: chromium, firefox, webkit
# (default all three).
set -eu
cd "$(dirname "$0")/../.."
. tools/page_test_packages.sh
case ${NUI_PICTURE_DIR:-} in
    "" | /*) ;;
    *) export NUI_PICTURE_DIR="$PWD/$NUI_PICTURE_DIR" ;;
esac
page=$PWD/build-web
if [ $# -gt 0 ] && [ -d "$1" ]; then
    page=$(cd "$1" && pwd)
    shift
fi
[ -f "$page/index.html" ] || { echo "web_browser_test: no page in $page (sh tools/ports/web.sh build)" >&2; exit 2; }
[ -f build-web/nuinui-node.js ] || { echo "web_browser_test: no build-web/nuinui-node.js (sh tools/ports/web.sh build)" >&2; exit 2; }
export NUI_NODE_BUILD="$PWD/build-web"
engines=${*:-chromium firefox webkit}
packages=""
for engine in $engines; do
    case "$engine" in
        chromium) packages="$packages $BROWSER_CHROMIUM_PACKAGES" ;;
        firefox) packages="$packages $BROWSER_FIREFOX_PACKAGES" ;;
        webkit) packages="$packages $BROWSER_WEBKIT_PACKAGES" ;;
        *) echo "web_browser_test: no engine $engine (chromium, firefox, webkit)" >&2; exit 2 ;;
    esac
done
# shellcheck disable=SC2086  # one argument per package
install_page_test_packages $packages
cd tests/web
# The page scripts' own units first: what an engine that lacks a command gets.
status=0
node --test emulation_test.mjs || status=1
for engine in $engines; do
    case "$engine" in
        webkit) node webkit_test.mjs "$page" || status=1 ;;
        *) node browser_test.mjs --engine "$engine" "$page" || status=1 ;;
    esac
done
exit $status
