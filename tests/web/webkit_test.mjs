// The web build in WebKit (WebKitGTK's MiniBrowser, driven by Debian's WebKitWebDriver over
// WebDriver's HTTP protocol, in an Xvfb display of its own): the page's desktop checks, played
// with the keyboard: the first frame, the title, the sound waiting for a key the browser counts,
// Shift starting the stage, P freezing and resuming the picture, Ctrl back to the title, 30 ticks
// a second, Ctrl on the title ending the game, ?lang=en, the page offline after one visit, and no
// error seen by the page. WebKitGTK's driver sends touch actions as a mouse, so the phone's
// checks run in Chromium and Firefox only.
//   node webkit_test.mjs [BUILD_FOLDER]     (default ../../build-web)
// WEBKIT_DRIVER names the driver (default /usr/bin/WebKitWebDriver).
import { spawn } from "node:child_process";
import { copyFileSync, mkdtempSync, openSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { allPassed, check, checkPauseKey, firstFrameDetail, kFirstFrameLimitMs, root, sleep,
         startServer as serve } from "./page_support.mjs";
import { lookAt, stageShown, titleShown } from "./phone_checks.mjs";

const buildFolder = path.resolve(process.argv[2] || path.join(root, "build-web"));
const port = 8000 + (process.pid % 1000) + 300;
const driverPort = port + 1;
const base = `http://127.0.0.1:${port}/`;

const kWidth = 640;
const kHeight = 480;
const kTicksPerSecond = 30;
const kPaceSeconds = 10;
const kPaceSlack = 6;
const kRequestTimeoutMs = 60000;
// WebDriver's names of the keys the game uses.
const kKey = { Shift: "\uE008", Control: "\uE009", ArrowUp: "\uE013", P: "p" };

const startServer = (folder) => serve(folder, port);

// An X display of its own (Xvfb picks a free one and says which), and the driver on it.
async function startDriver(log) {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                     { stdio: ["ignore", log, log, "pipe"] });
  const display = await new Promise((resolve, reject) => {
    xvfb.stdio[3].once("data", (data) => resolve(String(data).trim()));
    xvfb.once("exit", (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
  const driver = spawn(process.env.WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver",
                       [`--port=${driverPort}`], { stdio: ["ignore", log, log],
                                                   env: { ...process.env, DISPLAY: `:${display}` } });
  return { stop() { driver.kill(); xvfb.kill(); }, ready: waitForDriver() };
}

async function command(method, route, body) {
  const response = await fetch(`http://127.0.0.1:${driverPort}${route}`, {
    method, headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(kRequestTimeoutMs) });
  const answer = await response.json();
  if (!response.ok) throw new Error(`${method} ${route}: ${JSON.stringify(answer.value)}`);
  return answer.value;
}

async function waitForDriver() {
  const end = Date.now() + 10000;
  for (;;) {
    try {
      if ((await command("GET", "/status")).ready) return;
    } catch (error) {
      if (Date.now() > end) throw error;
    }
    await sleep(100);
  }
}

// One browser window: MiniBrowser in its automation mode, started through the driver.
async function openBrowser() {
  const started = await command("POST", "/session", { capabilities: { alwaysMatch: {
    "webkitgtk:browserOptions": { args: ["--automation"] } } } });
  const id = started.sessionId;
  console.log(`browser: ${started.capabilities.browserName} ${started.capabilities.browserVersion}`);
  const on = (route) => `/session/${id}${route}`;
  const browser = {
    run: (script, ...args) => command("POST", on("/execute/sync"), { script, args }),
    goto: (url) => command("POST", on("/url"), { url }),
    title: () => command("GET", on("/title")),
    shot: async () => Buffer.from(await command("GET", on("/screenshot")), "base64"),
    keys: (actions) => command("POST", on("/actions"), { actions: [{ type: "key", id: "keys",
                                                                       actions }] }),
    async press(name, holdMs = 150) {
      await browser.keys([{ type: "keyDown", value: kKey[name] }, { type: "pause", duration: holdMs },
                          { type: "keyUp", value: kKey[name] }]);
    },
    close: () => command("DELETE", `/session/${id}`),
  };
  // The window's size for a 640 x 480 page: the browser's own bars are added to it.
  await command("POST", on("/window/rect"), { width: kWidth, height: kHeight });
  const [innerWidth, innerHeight] = await browser.run("return [innerWidth, innerHeight]");
  await command("POST", on("/window/rect"), { width: 2 * kWidth - innerWidth,
                                              height: 2 * kHeight - innerHeight });
  return browser;
}

const ticks = (browser) => browser.run("return (window.Module && Module.nuinuiTicks) || 0");

async function waitForTicks(browser, count, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  while ((await ticks(browser)) < count) {
    if (Date.now() > end) throw new Error(`the game did not reach tick ${count}`);
    await sleep(20);
  }
}

// The page's errors from its start on: the listener is put in as soon as the page can take
// it (WebDriver's classic protocol has no script that runs ahead of the page's own).
const kWatchErrors = "window.nuinuiErrors = window.nuinuiErrors || [];" +
  "window.addEventListener('error', (e) => nuinuiErrors.push(String(e.message)));" +
  "window.addEventListener('unhandledrejection', (e) => nuinuiErrors.push(String(e.reason)));";

async function open(browser, query) {
  await browser.goto(base + query);
  await browser.run(kWatchErrors);
  await waitForTicks(browser, 1);
}

async function look(browser) {
  const box = await browser.run("const r = document.getElementById('canvas')" +
                                ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]");
  const [x, y, width, height] = box.map(Math.round);
  return lookAt(await browser.shot(), { x, y, width, height });
}

async function waitFor(browser, what, test, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const seen = await look(browser);
    if (test(seen)) return seen;
    if (Date.now() > end) throw new Error(`${what}: not seen (${JSON.stringify(seen)})`);
    await sleep(100);
  }
}

const soundState = (browser) => browser.run(
    "const sdl = window.Module && Module.SDL2; return (sdl && sdl.audioContext ? " +
    "sdl.audioContext.state : 'not open') + (document.getElementById('sound').hidden ? '' : ' 🔇')");

async function playThrough(browser) {
  await open(browser, "");
  const firstFrameMs = await browser.run("return Math.round(Module.nuinuiFirstFrameMs)");
  check("first frame within three seconds of navigation", firstFrameMs < kFirstFrameLimitMs,
        firstFrameDetail(firstFrameMs));
  check("the page's title", (await browser.title()) === "ヌイヌイルミポ");
  await waitFor(browser, "the title", titleShown);
  check("the title appears", true);

  // The page shows the speaker at its next quarter-second look at the sound.
  const speakerBy = Date.now() + 2000;
  let waiting = await soundState(browser);
  while (waiting !== "suspended 🔇" && Date.now() < speakerBy) {
    await sleep(50);
    waiting = await soundState(browser);
  }
  await browser.press("Shift");
  await waitFor(browser, "the stage", stageShown);
  check("Shift starts the stage", true);
  const afterShift = await soundState(browser);
  await browser.press("ArrowUp");
  await sleep(400);
  const afterArrow = await soundState(browser);
  // (WebKit, unlike Chromium and Firefox, counts Shift on its own as the player's action.)
  check("the sound waits for the first key, the speaker shows it until then",
        waiting === "suspended 🔇" && afterArrow === "running",
        `${waiting}; after Shift ${afterShift}; after an arrow ${afterArrow}`);

  await checkPauseKey(() => browser.press("P"), () => ticks(browser), () => look(browser));

  await browser.press("Control");
  await waitFor(browser, "the title again", titleShown);
  check("Ctrl returns to the title", true);

  const startTicks = await ticks(browser);
  const startTime = Date.now();
  await sleep(kPaceSeconds * 1000);
  const ran = (await ticks(browser)) - startTicks;
  const expected = Math.round((Date.now() - startTime) / 1000 * kTicksPerSecond);
  check("30 ticks a second over ten seconds", Math.abs(ran - expected) <= kPaceSlack,
        `${ran} ticks in ${((Date.now() - startTime) / 1000).toFixed(2)} s`);

  await waitFor(browser, "the title before the end", titleShown);
  await browser.press("Control");
  await sleep(500);
  const over = await browser.run("const o = document.getElementById('over');" +
                                 "return getComputedStyle(o).display + ' ' + o.innerText");
  check("Ctrl on the title ends the game and the page says so",
        over.startsWith("flex") && over.includes("ゲームは終了しました。"), over.replace(/\s+/g, " "));
  const errors = await browser.run("return nuinuiErrors");
  check("no error seen by the page", errors.length === 0, errors.join(" | "));
}

async function checkLanguage(browser) {
  await open(browser, "?lang=en");
  const asked = await browser.run("return Module.arguments.join(' ')");
  await waitFor(browser, "the English title", titleShown);
  await open(browser, "");
  const remembered = await browser.run("return Module.arguments.join(' ')");
  await open(browser, "?lang=ja");
  check("?lang=en passes --lang en and is remembered",
        asked.includes("--lang en") && remembered.includes("--lang en"), `${asked} / ${remembered}`);
}

// After one visit the server is stopped; a reload still starts the game from the kept files.
async function checkOffline(browser, server) {
  await open(browser, "");
  const files = readFileSync(path.join(root, "web/page-files.txt"), "utf8").split("\n")
      .filter((l) => l.trim() && !l.startsWith("#")).length - 1;
  const end = Date.now() + 20000;
  let kept = "";
  while (Date.now() < end) {
    kept = await browser.run("const done = arguments[0]; return (async () => { const k = [];" +
        " for (const n of await caches.keys()) k.push(n + ':' + (await (await caches.open(n))" +
        ".keys()).length); return k.join(' '); })()");
    if (kept.endsWith(`:${files}`)) break;
    await sleep(200);
  }
  server.kill();
  await open(browser, "");
  await waitFor(browser, "the title offline", titleShown);
  await browser.press("Shift");
  const started = await waitFor(browser, "the stage offline", stageShown).then(() => true,
                                                                              () => false);
  check("offline after one visit: a reload starts the game and Shift starts the stage", started,
        kept);
}

const log = openSync(path.join(os.tmpdir(), `nuinui-webkit-${process.pid}.log`), "w");
// The page's files in a folder of their own, so that the server can be stopped for the offline
// check without touching the build.
const folder = mkdtempSync(path.join(os.tmpdir(), "nuinui-webkit-"));
for (const name of readFileSync(path.join(root, "web/page-files.txt"), "utf8").split("\n")) {
  if (name.trim() && !name.startsWith("#")) copyFileSync(path.join(buildFolder, name), path.join(folder, name));
}
console.log("engine: webkit");
const server = await startServer(folder);
const driver = await startDriver(log);
process.on("exit", () => { server.kill(); driver.stop(); });
let browser = null;
try {
  await driver.ready;
  browser = await openBrowser();
  // The browser's own start (its web process comes with the first page) is not the page's.
  await browser.goto(`${base}favicon.png`);
  await playThrough(browser);
  await checkLanguage(browser);
  await checkOffline(browser, server);
} catch (error) {
  check("the run", false, String(error && error.stack || error));
} finally {
  if (browser) await browser.close().catch(() => {});
  driver.stop();
  server.kill();
  rmSync(folder, { recursive: true, force: true });
}
process.exit(allPassed() ? 0 : 1);
