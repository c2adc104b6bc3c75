// The page's main-thread time in headless Chromium, against a bare page: the game's page plays
// the autopilot on hard with seed 5 at 30 ticks a second until the battleship's battle (ticks
// BATTLE_FROM to BATTLE_FROM + 300: the battleship and its captain stand before the angel all
// that time), while a bare page (bench/web/bare_page.html) puts a new 640 x 480 picture on a
// canvas 30 times a second, each in a browser of its own started at the same moment. Over the
// same ten seconds of the battle, the main thread's busy time (the DevTools protocol's
// TaskDuration: script, WebAssembly, style, layout and painting) is read from both,
// ROUNDS times (default 3). Prints each round, then the medians in milliseconds a second and
// their ratio.
//   npm ci && node measure_page.mjs [BUILD_FOLDER]     (default ../../build-web)
// CHROMIUM names the browser (default /usr/bin/chromium).
import path from "node:path";
import { pathToFileURL } from "node:url";

import { launchChromium, root, sleep, startServer, ticks as gameTicks } from "./page_support.mjs";

const buildFolder = path.resolve(process.argv[2] || path.join(root, "build-web"));
const port = 8000 + (process.pid % 1000) + 200;
const gameUrl = `http://127.0.0.1:${port}/?seed=5&autopilot=hard`;
const bareUrl = pathToFileURL(path.join(root, "bench/web/bare_page.html")).href;

const kWidth = 640;
const kHeight = 480;
const kTicksPerSecond = 30;
const kBattleFrom = Number(process.env.BATTLE_FROM || 1190);
const kMeasuredSeconds = 10;
const kRounds = Number(process.env.ROUNDS || 3);

const launch = () => launchChromium(kWidth, kHeight, ["--allow-file-access-from-files"]);

async function open(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: kWidth, height: kHeight, deviceScaleFactor: 1 });
  await page.goto(url, { waitUntil: "load" });
  return page;
}

const bareTicks = (page) => page.evaluate(() => window.bareTicks || 0);

async function waitForTick(page, tick) {
  const end = Date.now() + (tick / kTicksPerSecond + 30) * 1000;
  while ((await gameTicks(page)) < tick) {
    if (Date.now() > end) throw new Error(`the game did not reach tick ${tick}`);
    await sleep(20);
  }
}

// The main thread's busy time so far and the moment it was read, in seconds, and the ticks.
async function reading(page, ticks) {
  const metrics = await page.metrics();
  return { busy: metrics.TaskDuration, at: metrics.Timestamp, ticks: await ticks(page) };
}

// Milliseconds of main-thread time a second between two readings, and ticks a second.
function rate(first, last) {
  const seconds = last.at - first.at;
  return { ms: ((last.busy - first.busy) * 1000) / seconds, tps: (last.ticks - first.ticks) / seconds };
}

async function round(n) {
  const [gameBrowser, bareBrowser] = await Promise.all([launch(), launch()]);
  try {
    const [game, bare] = await Promise.all([open(gameBrowser, gameUrl), open(bareBrowser, bareUrl)]);
    await waitForTick(game, kBattleFrom);
    const first = await Promise.all([reading(game, gameTicks), reading(bare, bareTicks)]);
    await sleep(kMeasuredSeconds * 1000);
    const last = await Promise.all([reading(game, gameTicks), reading(bare, bareTicks)]);
    const g = rate(first[0], last[0]);
    const b = rate(first[1], last[1]);
    console.log(`round ${n}: game ${g.ms.toFixed(1)} ms/s at ${g.tps.toFixed(1)} ticks/s ` +
                `(ticks ${first[0].ticks}-${last[0].ticks}), bare ${b.ms.toFixed(1)} ms/s at ` +
                `${b.tps.toFixed(1)} ticks/s, ratio ${(g.ms / b.ms).toFixed(2)}`);
    return { game: g.ms, bare: b.ms };
  } finally {
    await Promise.all([gameBrowser.close(), bareBrowser.close()]);
  }
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const m = v.length >> 1;
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

const server = await startServer(buildFolder, port);
try {
  const version = await launch().then(async (b) => { const v = await b.version(); await b.close(); return v; });
  console.log(`${version}; the battle from tick ${kBattleFrom}, ${kMeasuredSeconds} s a round`);
  const rounds = [];
  for (let n = 1; n <= kRounds; ++n) rounds.push(await round(n));
  const game = median(rounds.map((r) => r.game));
  const bare = median(rounds.map((r) => r.bare));
  const ratios = rounds.map((r) => r.game / r.bare);
  console.log(`median: game ${game.toFixed(1)} ms/s, bare ${bare.toFixed(1)} ms/s, ratio ` +
              `${median(ratios).toFixed(2)} (rounds ${Math.min(...ratios).toFixed(2)}-` +
              `${Math.max(...ratios).toFixed(2)})`);
} finally {
  server.kill();
}
