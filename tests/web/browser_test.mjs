// The web build played in headless Chromium or Firefox: the title, the stage, back to the title,
// the pause, the sound's start, the pace of 30 ticks a second, the end of the game, the
// language, a game pad, F11 and F12 left to the browser, and no error on the console; a phone
// held sideways and upright, played by touch (phone_checks.mjs); the page played offline
// after one visit, and replaced whole by a new build; and the runs kept on the page, their
// links and the files dropped onto it (run_checks.mjs). In Chromium it saves a picture of a battle
// (browser-battle.png) and the phone's (phone-*.png), in NUI_PICTURE_DIR (docs/screenshots
// renews the README's) or else in a temporary folder, and it prints how long the page took from
// navigation to its first frame.
//   npm ci && node browser_test.mjs [--engine chromium|firefox] [BUILD_FOLDER]
//                                                      (default chromium, ../../build-web)
// CHROMIUM and FIREFOX name the browsers (default /usr/bin/chromium, /usr/bin/firefox-esr);
// NUI_BROWSER_CHECKS="desktop phone offline runs" chooses which groups run (default all);
// NUI_NATIVE_PROGRAM names the native program the page's run is verified with (default
// ../../build/nuinui), NUI_PAGE_RUN a file to keep that run in.
import { spawnSync } from "node:child_process";
import { appendFileSync, copyFileSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

import { check, checkPauseKey, checks, collectErrors, firstFrameDetail, kFirstFrameLimitMs,
         launchChromium, lookAtPage, press, root, sleep, startServer as serve, ticks,
         waitForTicks } from "./page_support.mjs";
import { setViewportAsFarAsItGoes } from "./emulation.mjs";
import { runChecks } from "./run_checks.mjs";
import { dimTexts, kLayouts, kLeastContrast, kPhones, kPhoneScale, kPhotoScale, kSeed, layoutChecks,
         measureContrasts, phoneChecks } from "./phone_checks.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const cli = process.argv.slice(2);
const engineAt = cli.indexOf("--engine");
const engine = engineAt >= 0 ? cli.splice(engineAt, 2)[1] : "chromium";
if (engine !== "chromium" && engine !== "firefox") throw new Error(`no engine ${engine} here`);
const chromium = engine === "chromium";
const buildFolder = path.resolve(cli[0] || path.join(root, "build-web"));
// The game for Node.js, which the page's folder need not hold (a web download has only the
// page): NUI_NODE_BUILD, else build-web.
const nodeFolder = path.resolve(process.env.NUI_NODE_BUILD || path.join(root, "build-web"));
const port = 8000 + (process.pid % 1000) + 100;
const base = `http://127.0.0.1:${port}/`;
// The pictures go to NUI_PICTURE_DIR when it is given (docs/screenshots, for the README's), else
// to a folder of their own in the temporary folder, so that a test run leaves the tree as it was.
const pictureDir = process.env.NUI_PICTURE_DIR ? path.resolve(process.env.NUI_PICTURE_DIR)
                                               : mkdtempSync(path.join(os.tmpdir(), "nuinui-pictures-"));
const screenshotPath = path.join(pictureDir, "browser-battle.png");

const kWidth = 640;
const kHeight = 480;
const kTicksPerSecond = 30;
const kPaceSeconds = 10;
const kPaceSlack = 6;  // ticks either way over the ten seconds
const kDownloadTarget = 2e6;

const startServer = (folder = buildFolder, onPort = port) => serve(folder, onPort);

// Firefox over WebDriver BiDi, with touch events on (a desktop Firefox has them only with a
// touch screen).
function launchFirefox() {
  return puppeteer.launch({ browser: "firefox", headless: true,
                            executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
                            extraPrefsFirefox: { "dom.w3c_touch_events.enabled": 1 } });
}

const launch = () => (chromium ? launchChromium(kWidth, kHeight) : launchFirefox());

const look = (page) => lookAtPage(page, kWidth, kHeight);

// The viewport, with what this engine cannot emulate skipped (emulation.mjs).
const setViewport = (page, viewport) => setViewportAsFarAsItGoes(page, viewport, engine);

async function waitFor(page, what, test, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const seen = await look(page);
    if (test(seen)) return seen;
    if (Date.now() > end) {
      await page.screenshot({ path: path.join(here, "failed.png") });
      throw new Error(`${what}: not seen (${JSON.stringify(seen)}); the page is in failed.png`);
    }
    await sleep(100);
  }
}

const titleShown = (s) => s.pink > 2000 && s.sky < s.total / 100;
const stageShown = (s) => s.sky > s.total / 5;


// prepare(page), when given, runs before the navigation (to put scripts ahead of the page's).
async function openPage(browser, query, errors, prepare = null) {
  const page = await browser.newPage();
  await setViewport(page, { width: kWidth, height: kHeight, deviceScaleFactor: 1 });
  if (prepare) await prepare(page);
  // The browser's own start for this page (a process of its own) is not the page's.
  await page.goto(`${base}favicon.png`);
  collectErrors(page, errors);
  await page.goto(base + query, { waitUntil: "load" });
  await waitForTicks(page, 1, 10000);
  // From the start of the navigation, on the page's own clock.
  const firstFrameMs = await page.evaluate(() => Math.round(window.Module.nuinuiFirstFrameMs));
  return { page, firstFrameMs };
}

async function playThrough(browser) {
  const errors = [];
  const { page, firstFrameMs } = await openPage(browser, "", errors);
  check("first frame within three seconds of navigation", firstFrameMs < kFirstFrameLimitMs,
        firstFrameDetail(firstFrameMs));
  check("the page's title", (await page.title()) === "ヌイヌイルミポ");
  const shown = await page.$eval("#version", (v) => v.textContent);
  const version = spawnSync(process.execPath, ["--no-experimental-fetch",
                                               path.join(nodeFolder, "nuinui-node.js"),
                                               "--version"], { encoding: "utf8" }).stdout;
  check("the corner bar shows the program's version", version.startsWith(`nuinui ${shown.slice(1)}\n`),
        `${shown}; ${version.split("\n")[0]}`);
  await waitFor(page, "the title", titleShown);
  check("the title appears", true);
  const { dim, least } = dimTexts(JSON.parse(await page.evaluate(`(${measureContrasts})()`)));
  check(`the corner bar's texts at a contrast of ${kLeastContrast} or more`, dim.length === 0,
        dim.join(", ") || `least ${least.toFixed(2)}`);

  await press(page, "Shift");
  await waitFor(page, "the stage", stageShown);
  check("Shift starts the stage", true);

  await checkPauseKey(() => press(page, "P"), () => ticks(page), () => look(page));

  await checkFocusPause(browser, page);

  await press(page, "Control");
  await waitFor(page, "the title again", titleShown);
  check("Ctrl returns to the title", true);
  await checkFullscreen(page);

  const startTicks = await ticks(page);
  const startTime = Date.now();
  await sleep(kPaceSeconds * 1000);
  const ran = (await ticks(page)) - startTicks;
  const expected = Math.round((Date.now() - startTime) / 1000 * kTicksPerSecond);
  check("30 ticks a second over ten seconds", Math.abs(ran - expected) <= kPaceSlack,
        `${ran} ticks in ${((Date.now() - startTime) / 1000).toFixed(2)} s`);
  await waitFor(page, "the title before the end", titleShown);

  await press(page, "Control");
  const ended = await page.waitForFunction(() => {
    const over = document.getElementById("over");
    return getComputedStyle(over).display !== "none" &&
           over.innerText.includes("ゲームは終了しました。") &&
           !over.innerText.includes("The game has ended.");
  }, { timeout: 5000 }).then(() => true, () => false);
  check("Ctrl on the title ends the game and the page says so", ended);
  check("no error on the console", errors.length === 0, errors.join(" | "));
  await page.close();
}

// Another tab in front: this one is hidden and loses the focus, and the game waits, also once
// the page is back in front, until the player's pause key.
async function checkFocusPause(browser, page) {
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(300);
  const hiddenAt = await ticks(page);
  await sleep(700);
  const stopped = (await ticks(page)) === hiddenAt;
  await other.close();
  await page.bringToFront();
  await page.evaluate(() => window.focus());
  await sleep(700);
  const backAt = await ticks(page);
  const stillPaused = backAt === hiddenAt;
  await press(page, "P");
  await sleep(700);
  check("a page in the background pauses until P", stopped && stillPaused && (await ticks(page)) > backAt,
        `tick ${hiddenAt} → ${backAt} → ${await ticks(page)}`);
}

// Alt+Enter and the button both make the page fullscreen and back.
async function checkFullscreen(page) {
  const isFull = () => page.evaluate(() => document.fullscreenElement !== null);
  await page.keyboard.down("Alt");
  await press(page, "Enter", 50);
  await page.keyboard.up("Alt");
  await sleep(300);
  const byKeys = await isFull();
  await page.evaluate(() => document.exitFullscreen().catch(() => {}));
  await sleep(300);
  await page.click("#full");
  await sleep(300);
  const byButton = await isFull();
  await page.click("#full");
  await sleep(300);
  check("fullscreen on Alt+Enter and from the button", byKeys && byButton && !(await isFull()),
        `keys ${byKeys}, button ${byButton}`);
}

// ?lang=en reaches the game as --lang en, and is remembered for the next visit.
async function checkLanguage(browser) {
  const errors = [];
  const args = (page) => page.evaluate(() => window.Module.arguments.join(" "));
  const first = await openPage(browser, "?lang=en", errors);
  const asked = await args(first.page);
  await waitFor(first.page, "the English title", titleShown);
  await press(first.page, "Control");
  const labels = await first.page.$$eval("#bar button", (buttons) =>
      buttons.map((b) => b.getAttribute("aria-label")).join(", "));
  const touchLabels = await first.page.$$eval("#touch [data-key]", (controls) =>
      controls.map((c) => c.getAttribute("aria-label")).join(", "));
  const endedInEnglish = await first.page.waitForFunction(() => {
    const text = document.getElementById("over").innerText;
    return text.includes("ゲームは終了しました。") && text.includes("The game has ended.") &&
           text.includes("Play again");
  }, { timeout: 5000 }).then(() => true, () => false);
  await first.page.close();
  const again = await openPage(browser, "", errors);
  const remembered = await args(again.page);
  const link = await again.page.$eval("#lang", (a) => a.textContent);
  await again.page.goto(base + "?lang=ja");
  await waitForTicks(again.page, 1, 10000);
  const back = await args(again.page);
  const keptAfterBack = await again.page.evaluate(() => localStorage.getItem("nuinui-settings"));
  // English chosen on the options screen (the game's kept settings) is the page's language too.
  await again.page.evaluate(() => localStorage.setItem("nuinui-settings",
      "# settings\n[window]\nscale = auto\n\n[texts]\nlanguage = en\n\n[sound]\nvolume = 80\n"));
  await again.page.goto(base);
  await waitForTicks(again.page, 1, 10000);
  const fromOptions = await args(again.page);
  const linkFromOptions = await again.page.$eval("#lang", (a) => a.textContent);
  await again.page.close();
  check("in English the buttons and the end of the game speak both languages",
        endedInEnglish &&
        labels === "一時停止 / Pause, 音を出す / Sound on, リンクをコピー / Copy link, 全画面 / Fullscreen",
        labels);
  check("in English the touch controls are named in both languages",
        touchLabels === "上 / Up, 下 / Down, 左 / Left, 右 / Right, 発射・決定 / Fire / choose, " +
                        "戻る・終了 / Back / quit", touchLabels);
  check("?lang=en passes --lang en and is remembered",
        asked.includes("--lang en") && remembered.includes("--lang en") && link === "日本語" &&
        !back.includes("--lang"), `${asked} / ${remembered} / ${back}`);
  check("the page's language is the one the game keeps: ?lang= is written into its settings, " +
        "and the options screen's choice is the page's",
        /\[texts\]\n(#.*\n)*language = ja\n/.test(keptAfterBack || "") && fromOptions.includes("--lang en") &&
        linkFromOptions === "日本語", `${JSON.stringify(keptAfterBack)} / ${fromOptions}`);
  check("no error on the console in English", errors.length === 0, errors.join(" | "));
}

// A headless browser has no game pads, so the page is given one through the Gamepad API as a
// browser would show a standard pad: its buttons and axes are read by the game as a real pad's.
function installTestPad() {
  const kButtons = 17;
  const released = () => ({ pressed: false, touched: false, value: 0 });
  const pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true,
                mapping: "standard", axes: [0, 0, 0, 0], timestamp: 1,
                buttons: Array.from({ length: kButtons }, released) };
  Object.defineProperty(Navigator.prototype, "getGamepads",
                        { configurable: true, value: () => [pad, null, null, null] });
  window.nuinuiTestPad = {
    press(button, down) {
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp += 1;  // a changed pad has a new time stamp
    },
  };
}

// The standard pad's buttons: 0 is the bottom face button (A), 8 is Back (Select).
const kPadA = 0;
const kPadBack = 8;

async function pressPad(page, button, holdMs = 150) {
  await page.evaluate((b) => window.nuinuiTestPad.press(b, true), button);
  await sleep(holdMs);
  await page.evaluate((b) => window.nuinuiTestPad.press(b, false), button);
}

async function checkGamePad(browser) {
  const errors = [];
  const { page } = await openPage(browser, "", errors,
                                  (p) => p.evaluateOnNewDocument(installTestPad));
  await waitFor(page, "the title with a pad", titleShown);
  await pressPad(page, kPadA);
  const started = await waitFor(page, "the stage from the pad", stageShown).then(() => true,
                                                                                () => false);
  await pressPad(page, kPadBack);
  const back = started && await waitFor(page, "the title from the pad", titleShown).then(
      () => true, () => false);
  check("a game pad's A starts the stage and Back returns to the title", started && back,
        `started ${started}, back ${back}`);
  check("no error on the console with a game pad", errors.length === 0, errors.join(" | "));
  await page.close();
}

// F11 and F12 are the browser's (fullscreen, developer tools): the page neither cancels them nor
// lets the game see them. A listener put ahead of the page's reads each key's fate once its
// handling is over.
function watchBrowserKeys() {
  window.nuinuiBrowserKeys = [];
  const watch = (event) => {
    if (event.key !== "F11" && event.key !== "F12") return;
    setTimeout(() => window.nuinuiBrowserKeys.push(`${event.type} ${event.key} ` +
                                                   (event.defaultPrevented ? "cancelled" : "kept")));
  };
  window.addEventListener("keydown", watch, true);
  window.addEventListener("keyup", watch, true);
}

async function checkBrowserKeys(browser) {
  const errors = [];
  const { page } = await openPage(browser, "", errors,
                                  (p) => p.evaluateOnNewDocument(watchBrowserKeys));
  await waitFor(page, "the title before F11 and F12", titleShown);
  await press(page, "F11", 50);
  await press(page, "F12", 50);
  await sleep(300);
  const fates = await page.evaluate(() => window.nuinuiBrowserKeys.join(", "));
  const expected = "keydown F11 kept, keyup F11 kept, keydown F12 kept, keyup F12 kept";
  // Had the game taken F12 for its screenshot key, it would have put a note in the title.
  const title = await page.title();
  check("F11 and F12 stay the browser's", fates === expected && title === "ヌイヌイルミポ",
        `${fates}; title ${title}`);
  check("no error on the console after F11 and F12", errors.length === 0, errors.join(" | "));
  await page.close();
}

// Browsers start sound only after the player has done something, and puppeteer's evaluate()
// counts as such. So these pages are read through the DevTools protocol, without a gesture: the
// game's sound is open but waits, with the muted speaker on show; Shift alone does not count
// (browsers pass over modifier keys), an arrow key or a click on the speaker does.
async function openSilentPage(browser) {
  const page = await browser.newPage();
  const session = await page.createCDPSession();
  const read = async (expression) => (await session.send("Runtime.evaluate",
      { expression, returnByValue: true, userGesture: false })).result.value;
  const state = async () => read("(() => { const sdl = window.Module && window.Module.SDL2;" +
      " const sound = sdl && sdl.audioContext ? sdl.audioContext.state : 'not open';" +
      " return sound + (document.getElementById('sound').hidden ? '' : ' 🔇'); })()");
  await page.goto(base, { waitUntil: "load" });
  await page.bringToFront();
  const end = Date.now() + 10000;
  while ((await state()) !== "suspended 🔇" && Date.now() < end) await sleep(50);
  return { page, state };
}

async function checkSoundStart(browser) {
  const keys = await openSilentPage(browser);
  const before = await keys.state();
  await press(keys.page, "Shift");
  await sleep(400);
  const afterShift = await keys.state();
  await press(keys.page, "ArrowUp");
  await sleep(400);
  const afterArrow = await keys.state();
  await keys.page.close();
  check("the sound waits for a key the browser counts (not Shift alone), the speaker shows it",
        before === "suspended 🔇" && afterShift === "suspended 🔇" && afterArrow === "running",
        `${before}; after Shift ${afterShift}; after an arrow ${afterArrow}`);

  const click = await openSilentPage(browser);
  await click.page.click("#sound");
  await sleep(400);
  const afterClick = await click.state();
  await click.page.close();
  check("a click on the muted speaker starts the sound", afterClick === "running", afterClick);
}

// In Chromium the page is read through the DevTools protocol without counting as the player's
// action, so that only the touches start the sound.
async function readWithoutGesture(page) {
  const devtools = await page.createCDPSession();
  return async (expression) => {
    const answer = await devtools.send("Runtime.evaluate", { expression, returnByValue: true,
                                                            userGesture: false });
    if (answer.exceptionDetails) throw new Error(`${expression}: ${answer.exceptionDetails.text}`);
    return answer.result.value;
  };
}

// A phone: the phone's display and its pixels; in Chromium the DevTools protocol emulates a
// touch screen as well (Firefox is sent touches without having one).
async function openPhone(browser, orientation, query = `?seed=${kSeed}&trace=1`) {
  const errors = [];
  const page = await browser.newPage();
  const scale = orientation.scale || kPhoneScale;
  await setViewport(page, { width: orientation.width, height: orientation.height,
                           deviceScaleFactor: scale, isMobile: true, hasTouch: true,
                           isLandscape: orientation.width > orientation.height });
  await page.evaluateOnNewDocument(installTestPad);
  // The browser's own start for this page (a process of its own) is not the page's.
  await page.goto(`${base}favicon.png`);
  collectErrors(page, errors);
  const read = chromium ? await readWithoutGesture(page) : (expression) => page.evaluate(expression);
  await page.goto(base + query, { waitUntil: "load" });
  await page.bringToFront();
  const end = Date.now() + 10000;
  while (!(await read("(window.Module && Module.nuinuiTicks) || 0")) && Date.now() < end) {
    await sleep(20);
  }
  const touch = {
    tap: (x, y) => page.touchscreen.tap(x, y),
    start: (x, y) => page.touchscreen.touchStart(x, y),
  };
  // (Firefox takes the picture at the display's pixels only)
  const shoot = (box) => page.screenshot({ clip: chromium ? { ...box, scale: 1 / scale } : box });
  // Until the expression holds, read as read does.
  const waitFor = async (what, expression, timeoutMs = 5000) => {
    const until = Date.now() + timeoutMs;
    while (!(await read(expression))) {
      if (Date.now() > until) throw new Error(`${what} not seen at ${orientation.width} x ${orientation.height}`);
      await sleep(20);
    }
  };
  return { page, read, touch, shoot, waitFor, keyboard: page.keyboard, errors,
           pressPad: (button, holdMs) => pressPad(page, button, holdMs) };
}

// The README's picture of the phone: the autopilot over the sea (the touch controls shown by a
// touch, which the autopilot's game does not read), at 120 ticks a second so that it comes soon.
const kPhotoQuery = "?seed=5&autopilot=normal&fps=120";
const kPhotoTick = 700;

async function photographPhone(browser, orientation) {
  const phone = await openPhone(browser, orientation, kPhotoQuery);
  const canvas = await phone.page.$eval("#canvas", (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await phone.touch.tap(canvas.x, canvas.y);
  const end = Date.now() + 30000;
  while ((await phone.read("Module.nuinuiTicks")) < kPhotoTick && Date.now() < end) await sleep(20);
  const file = path.join(pictureDir, `phone-${orientation.name}.png`);
  await phone.page.screenshot({ path: file, clip: { x: 0, y: 0, width: orientation.width,
                                                   height: orientation.height,
                                                   scale: kPhotoScale } });
  check(`${orientation.name}: the phone photographed`, phone.errors.length === 0,
        `${file} ${phone.errors.join(" | ")}`);
  await phone.page.close();
}

// The touch layout on every screen of kLayouts, measured with the controls on show.
async function checkLayouts(browser) {
  const measured = [];
  for (const layout of kLayouts) {
    const phone = await openPhone(browser, layout, `?seed=${kSeed}&lang=${layout.lang || "ja"}`);
    measured.push(await layoutChecks(phone, layout, check));
    check(`${layout.width} x ${layout.height}: no error on the console`, phone.errors.length === 0,
          phone.errors.join(" | "));
    await phone.page.close();
  }
  for (const { layout, canvas, multiple } of measured) {
    console.log(`     ${layout.name} ${layout.width} x ${layout.height} (× ${layout.scale}): picture ` +
                `${canvas.width.toFixed(1)} x ${canvas.height.toFixed(1)} CSS px, ` +
                `${multiple.toFixed(3)} times 640 x 480 in display pixels`);
  }
}

async function checkPhones(browser) {
  const scratch = mkdtempSync(path.join(os.tmpdir(), "nuinui-phone-"));
  try {
    for (const orientation of kPhones) {
      const phone = await openPhone(browser, orientation);
      await phoneChecks(phone, orientation, check, { nodeFolder, scratch, soundWaits: chromium });
      check(`${orientation.name}: no error on the console`, phone.errors.length === 0,
            phone.errors.join(" | "));
      await phone.page.close();
      if (chromium) await photographPhone(browser, orientation);
    }
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// Offline: the page's files copied to a folder of their own, served on a port of their own (an
// origin, and so a service worker, of their own). After one visit the server is stopped and the
// browser set offline, and a reload still starts the game. Then a new build (the page's script
// changed, the worker written again) replaces the kept files whole once the old page is closed.
const pageFiles = readFileSync(path.join(root, "web/page-files.txt"), "utf8").split("\n")
    .map((l) => l.trim()).filter((l) => l && !l.startsWith("#"));
const offlinePort = port + 1;
const offlineBase = `http://127.0.0.1:${offlinePort}/`;

function copyPage(folder) {
  for (const name of pageFiles) copyFileSync(path.join(buildFolder, name), path.join(folder, name));
}

function writeServiceWorker(folder) {
  const run = spawnSync("cmake", [`-DNUI_PAGE_DIR=${folder}`,
                                  `-DNUI_PAGE_LIST=${path.join(root, "web/page-files.txt")}`,
                                  `-DNUI_WORKER_TEMPLATE=${path.join(root, "web/service-worker.js")}`,
                                  "-P", path.join(root, "cmake/ServiceWorker.cmake")],
                        { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`writing the service worker: ${run.stderr}`);
}

// The caches of the page's builds, each with the number of files it holds, once the worker
// controls the page.
const keptBuilds = (page) => page.evaluate(async () => {
  await Promise.race([navigator.serviceWorker.ready,
                      new Promise((resolve) => setTimeout(resolve, 1000))]);
  const kept = [];
  for (const name of await caches.keys()) {
    kept.push(`${name}:${(await (await caches.open(name)).keys()).length}`);
  }
  return kept.join(" ");
});

async function waitForKeptBuild(page, files, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const kept = await keptBuilds(page);
    if (new RegExp(`^nuinui-[0-9a-f]{16}:${files}$`).test(kept)) return kept;
    if (Date.now() > end) return kept;
    await sleep(200);
  }
}

async function checkOffline(browser) {
  const folder = mkdtempSync(path.join(os.tmpdir(), "nuinui-offline-"));
  const context = await browser.createBrowserContext();
  let offlineServer = null;
  try {
    copyPage(folder);
    offlineServer = await startServer(folder, offlinePort);
    const page = await context.newPage();
    await setViewport(page, { width: kWidth, height: kHeight, deviceScaleFactor: 1 });
    await page.goto(offlineBase, { waitUntil: "load" });
    await waitForTicks(page, 1, 10000);
    const kept = await waitForKeptBuild(page, pageFiles.length - 1);
    offlineServer.kill();
    if (chromium) await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    await waitForTicks(page, 1, 10000);
    await waitFor(page, "the title offline", titleShown);
    await press(page, "Shift");
    const started = await waitFor(page, "the stage offline", stageShown).then(() => true,
                                                                              () => false);
    check("offline after one visit: a reload starts the game and Shift starts the stage", started,
          kept);
    if (chromium) await page.setOfflineMode(false);
    await page.close();

    // A new build: the old page is closed, so the next visit runs on the new build alone.
    appendFileSync(path.join(folder, "nuinui-page.js"), "// the next build\n");
    writeServiceWorker(folder);
    offlineServer = await startServer(folder, offlinePort);
    const visit = async () => {
      const p = await context.newPage();
      await p.goto(offlineBase, { waitUntil: "load" });
      await waitForTicks(p, 1, 10000);
      return p;
    };
    const during = await visit();
    await sleep(1500);  // the browser looks for a new worker on the navigation and installs it
    await during.close();
    await sleep(500);
    const after = await visit();
    const keptAfter = await waitForKeptBuild(after, pageFiles.length - 1);
    const script = await after.evaluate(async () => (await fetch("nuinui-page.js")).text());
    check("a new build replaces the kept files whole", keptAfter !== kept &&
          /^nuinui-[0-9a-f]{16}:\d+$/.test(keptAfter) && script.endsWith("// the next build\n"),
          `${kept} → ${keptAfter}`);
    await after.close();
  } finally {
    if (offlineServer) offlineServer.kill();
    await context.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

async function battlePicture(browser) {
  const errors = [];
  // The battleship stands before the angel from about tick 1200; at 120 ticks a second (the
  // page's frame loop runs at most two ticks a frame) that is ten seconds away.
  const { page } = await openPage(browser, "?seed=5&autopilot=normal&fps=120", errors);
  await waitForTicks(page, 1260, 60000);
  await page.evaluate(() => { document.getElementById("bar").style.display = "none"; });
  await page.screenshot({ path: screenshotPath, clip: { x: 0, y: 0, width: kWidth, height: kHeight } });
  check("a battle under the autopilot", stageShown(await look(page)), screenshotPath);
  check("no error on the console with the autopilot", errors.length === 0, errors.join(" | "));
  await page.close();
}

// The checks in groups; the sound's wait is read through Chromium's own protocol, and the
// README's pictures are Chromium's.
const kGroups = {
  desktop: chromium ? [playThrough, checkSoundStart, checkLanguage, checkGamePad, checkBrowserKeys,
                       battlePicture]
                    : [playThrough, checkLanguage, checkGamePad, checkBrowserKeys],
  phone: [checkLayouts, checkPhones],
  offline: [checkOffline],
  runs: [(browser) => runChecks(browser, { base, check, engine, nodeFolder })],
};

function chosenGroups() {
  const asked = (process.env.NUI_BROWSER_CHECKS || Object.keys(kGroups).join(" ")).split(/\s+/)
      .filter((g) => g);
  for (const g of asked) if (!kGroups[g]) throw new Error(`no group of checks ${g}`);
  return asked;
}

// What a phone downloads, as a web server sends it (gzip, level 6): every file of the page.
function checkDownload() {
  const bytes = pageFiles.reduce((sum, name) =>
      sum + gzipSync(readFileSync(path.join(buildFolder, name)), { level: 6 }).length, 0);
  check("the page's files come to less than 2 MB compressed", bytes < kDownloadTarget,
        `${(bytes / 1e6).toFixed(2)} MB in ${pageFiles.length} files`);
}

console.log(`engine: ${engine}`);
checkDownload();
const server = await startServer();
process.on("exit", () => server.kill());  // also when the output is cut short
let browser = null;
try {
  browser = await launch();
  for (const group of chosenGroups()) {
    for (const checks of kGroups[group]) await checks(browser);
  }
} catch (error) {
  check("the run", false, String(error && error.stack || error));
} finally {
  if (browser) await browser.close();
  server.kill();
}
process.exit(checks.every((c) => c.ok) ? 0 : 1);
