// What the page's browser scripts share: the tree's root, the page's local server, Chromium
// started as the tests start it, the game's tick count, and the list of checks with their
// printed lines.
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// tools/ports/serve.mjs serving the folder on 127.0.0.1:port; resolves once it listens.
export function startServer(folder, port) {
  const server = spawn(process.execPath, [path.join(root, "tools/ports/serve.mjs"), folder, String(port)],
                       { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    server.stdout.once("data", () => resolve(server));
    server.once("exit", (code) => reject(new Error(`the server ended (${code})`)));
  });
}

// Debian's Chromium (CHROMIUM names another), headless, without the background connections a
// closed network refuses; --no-sandbox only as root, where Chromium does not start without it.
export function launchChromium(width, height, extraArgs = []) {
  const args = ["--headless=new", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                ...extraArgs, `--window-size=${width},${height}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                            headless: "new", args });
}

// The game's ticks so far, as the page counts them.
export const ticks = (page) => page.evaluate(() => (window.Module && window.Module.nuinuiTicks) || 0);

export async function waitForTicks(page, count, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  while ((await ticks(page)) < count) {
    if (Date.now() > end) throw new Error(`the game did not reach tick ${count}`);
    await sleep(10);
  }
}

// The tick count once no tick has come for kStillMs (or after timeoutMs): a pause takes hold at
// the browser's next frame, which a busy machine can hold back.
const kStillMs = 250;
async function ticksOnceStill(readTicks, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  let last = await readTicks();
  for (;;) {
    await sleep(kStillMs);
    const now = await readTicks();
    if (now === last || Date.now() > end) return now;
    last = now;
  }
}

// P freezes the game (no tick and the same picture for 700 ms), and P again lets it go on.
// pressP, readTicks and look are the engine's own ways to press P, count ticks and look.
export async function checkPauseKey(pressP, readTicks, look) {
  await pressP();
  const pausedAt = await ticksOnceStill(readTicks);
  const frozen = await look();
  await sleep(700);
  const stillFrozen = await look();
  const laterTicks = await readTicks();
  check("P freezes the picture", laterTicks === pausedAt && frozen.hash === stillFrozen.hash,
        `tick ${pausedAt} → ${laterTicks}; picture ${frozen.hash === stillFrozen.hash ? "still" : "changed"}`);
  await pressP();
  await sleep(500);
  check("P again resumes it", (await readTicks()) > pausedAt + 5 &&
        (await look()).hash !== stillFrozen.hash);
}

export async function press(page, key, holdMs = 150) {
  await page.keyboard.down(key);
  await sleep(holdMs);
  await page.keyboard.up(key);
}

// The first frame is due within a second of the navigation (docs/web.md has the figures); the
// check fails only past kFirstFrameLimitMs, so that a busy machine running the tests does not
// fail them, while a page that stalls still does.
export const kFirstFrameTargetMs = 1000;
export const kFirstFrameLimitMs = 3000;
export const firstFrameDetail = (ms) =>
  `${ms} ms; ${ms < kFirstFrameTargetMs ? "within" : "OVER"} the ${kFirstFrameTargetMs} ms target`;

// The page's errors on the console and those it throws, into `errors`; not the browser's own
// asking of the host for a /favicon.ico after an image was shown alone (the page names its icon).
export function collectErrors(page, errors) {
  page.on("console", (message) => {
    if (message.type() !== "error") return;
    const where = (message.location && message.location().url) || "";
    if (where.endsWith("/favicon.ico")) return;
    errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
}

// Every check of the run, in order, each printed as it is made.
export const checks = [];
export function check(name, ok, detail = "") {
  checks.push({ name, ok });
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? " (" + detail + ")" : ""}`);
}
export const allPassed = () => checks.every((c) => c.ok);

// The page's top left width x height as it is shown, counted: the title's pink lettering, the
// stage's sky (RGB565 0x075F, about (0, 235, 255)), and a hash of the picture.
export async function lookAtPage(page, width, height) {
  const png = await page.screenshot({ encoding: "base64", clip: { x: 0, y: 0, width, height } });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const context = c.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, c.width, c.height).data;
    let pink = 0, sky = 0, hash = 2166136261;
    for (let i = 0; i < pixels.length; i += 4) {
      const r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      if (r >= 200 && g <= 170 && b >= 100 && r - g >= 60) ++pink;
      if (r <= 16 && Math.abs(g - 235) <= 12 && b >= 240) ++sky;
      hash = Math.imul(hash ^ (r | (g << 8) | (b << 16)), 16777619) >>> 0;
    }
    return { pink, sky, hash, total: pixels.length / 4 };
  }, png);
}
