// The player's settings in the browser: kept in the page's local storage under
// "nuinui-settings". A broken text is warned of on the console, kept as "nuinui-settings.bad"
// and written anew; a key rebound on the options screen (Esc) is stored and plays at the next
// visit.
//   npm ci && node settings_test.mjs [BUILD_FOLDER]     (default ../../build-web)
// CHROMIUM names the browser (default /usr/bin/chromium).
import path from "node:path";

import { allPassed, check, checks, launchChromium, lookAtPage, press as hold, root, sleep,
         startServer, waitForTicks } from "./page_support.mjs";
import { actionPlace, firstPagePlace } from "./options_rows.mjs";

const buildFolder = path.resolve(process.argv[2] || path.join(root, "build-web"));
const port = 8000 + (process.pid % 1000) + 200;
const base = `http://127.0.0.1:${port}/`;
const kKey = "nuinui-settings";
const kBroken = "[texts]\nlanguage = en\n[sound]\nvolume = 300\n";

// A key pressed as a player taps it, with a moment after it for the game to take it.
async function press(page, key) {
  await hold(page, key, 80);
  await sleep(80);
}

// Whether the stage's sky fills a fifth of the page's picture.
async function stageShown(page) {
  const seen = await lookAtPage(page, 640, 480);
  return seen.sky > seen.total / 5;
}

// Holds the key until the stage shows; false when it never does.
async function startsTheGame(page, key) {
  await page.keyboard.down(key);
  let shown = false;
  for (let n = 0; n < 30 && !shown; ++n) {
    await sleep(100);
    shown = await stageShown(page);
  }
  await page.keyboard.up(key);
  return shown;
}

async function open(page, messages) {
  await page.goto(base, { waitUntil: "load" });
  await waitForTicks(page, 5);
  return messages;
}

const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);

async function main() {
  const server = await startServer(buildFolder, port);
  const browser = await launchChromium(640, 480);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 640, height: 480, deviceScaleFactor: 1 });
    const messages = [];
    page.on("console", (message) => messages.push(message.text()));

    await open(page, messages);
    check("a first visit stores nothing", (await stored(page, kKey)) === null);
    await page.evaluate((k, text) => localStorage.setItem(k, text), kKey, kBroken);
    messages.length = 0;
    await open(page, messages);
    const warned = messages.some((m) => m.includes(
      "nuinui: warning: local storage nuinui-settings:4: [sound] volume: \"300\" is not a whole number"));
    check("a broken text is warned of with its line", warned, messages.join(" | "));
    check("it is kept as nuinui-settings.bad", (await stored(page, kKey + ".bad")) === kBroken);
    const anew = (await stored(page, kKey)) || "";
    check("and written anew with what was good", anew.includes("\nlanguage = en\n") &&
          anew.includes("\nvolume = 100\n"));

    // Esc, the keys' page (a page has no window size), the fire row, X; back and closed.
    await page.evaluate(() => window.focus());
    const down = (count) => Array(count).fill("ArrowDown");
    for (const key of ["Escape", ...down(firstPagePlace("Keys", { sized: false })), "Enter",
                       ...down(actionPlace("Fire")), "Enter", "KeyX", "Escape", "Escape"]) {
      await press(page, key);
    }
    check("a key rebound on the options screen is stored",
          ((await stored(page, kKey)) || "").includes("\nfire = X\n"));
    await open(page, messages);
    check("and plays at the next visit", await startsTheGame(page, "KeyX"));
  } finally {
    await browser.close();
    server.kill();
  }
  const failed = checks.filter((c) => !c.ok).length;
  console.log(`${checks.length - failed} passed, ${failed} failed`);
  process.exit(allPassed() ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
