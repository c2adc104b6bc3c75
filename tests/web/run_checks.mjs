// The runs kept on the page: a short game played with keys is kept in the browser's IndexedDB
// (beside the page's session record, no warning at the next start, still there after a reload)
// and a game the page is closed on mid-play is kept by the next page, while another page still
// open leaves it alone; each verifies
// with the program for Node.js and the native program as it was played; its link copied to the
// clipboard (or shown for copying by hand) opens the same bytes in a new page and hands them to
// the game's viewer, as a .run file dropped onto the page does; a damaged or cut link and a file
// that is no run leave a note and a game that goes on; and the link of a three-minute game under
// the autopilot, coded by the page's own function, is measured against its 4,000 characters.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import { firstPagePlace } from "./options_rows.mjs";
import { collectErrors, press, root, sleep, ticks, waitForTicks } from "./page_support.mjs";

const kWidth = 640;
const kHeight = 480;
const kSeed = 7;
const kLongestLink = 4000;
// Three minutes of play at 30 ticks a second, and six.
const kLinkRuns = [{ ticks: 5400, under: kLongestLink }, { ticks: 10800 }];
const kRunsDatabase = "/runs";  // IDBFS names the database by its mount point
const kFileStore = "FILE_DATA";
const kSessionRecord = /^\/runs\/session-[0-9a-f]+\.record$/;

// Every file IDBFS holds in the page's IndexedDB: path -> its bytes, as an array.
function readStoredFiles() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open("/runs");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) {
        db.close();
        resolve({});
        return;
      }
      const files = {};
      const cursor = db.transaction("FILE_DATA").objectStore("FILE_DATA").openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          db.close();
          resolve(files);
          return;
        }
        if (at.value.contents) files[at.key] = Array.from(at.value.contents);
        at.continue();
      };
    };
  });
}

const storedFiles = (page) => page.evaluate(`(${readStoredFiles})()`);

async function waitUntil(what, test, timeoutMs = 8000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not seen within ${timeoutMs} ms`);
    await sleep(100);
  }
}

// The program's --verify of the run's bytes: its status and its lines.
function verify(program, args, file) {
  const run = spawnSync(program, [...args, "--verify", file], { encoding: "utf8" });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// The page's console warnings (the program's standard error; not the browser's own word that SDL's
// sound uses a deprecated node) and errors.
function watchConsole(page) {
  const seen = { warnings: [], errors: [] };
  collectErrors(page, seen.errors);
  page.on("console", (message) => {
    const warning = message.type() === "warning" || message.type() === "warn";
    if (warning && !/ is deprecated\./.test(message.text())) seen.warnings.push(message.text());
  });
  return seen;
}

async function openRunsPage(context, base, address, prepare = null) {
  const page = await context.newPage();
  await page.setViewport({ width: kWidth, height: kHeight, deviceScaleFactor: 1 });
  if (prepare) await prepare(page);
  const seen = watchConsole(page);
  await page.goto(base + address, { waitUntil: "load" });
  await waitForTicks(page, 1, 10000);
  return { page, seen };
}

// The game of a few seconds: Shift at the title, right and up with a shot, Ctrl back to the
// title (a game quit is kept as every ended game is).
async function playShortGame(page) {
  await sleep(300);
  await press(page, "Shift");
  await sleep(800);
  await page.keyboard.down("ArrowRight");
  await sleep(400);
  await page.keyboard.down("ArrowUp");
  await press(page, "Shift", 200);
  await page.keyboard.up("ArrowUp");
  await page.keyboard.up("ArrowRight");
  await sleep(300);
  await press(page, "Control");
}

const handedRuns = (page) => page.evaluate(() => window.Module.nuinuiHandedRuns);

// The bytes of a file of the page's memory, as an array.
const pageFile = (page, file) => page.evaluate((f) => Array.from(window.Module.FS.readFile(f)), file);

const noteShown = (page) => page.evaluate(() => {
  const note = document.getElementById("note");
  return note.hidden ? "" : note.innerText;
});

const sameBytes = (a, b) => a.length === b.length && a.every((byte, n) => byte === b[n]);

export async function runChecks(browser, { base, check, engine, nodeFolder }) {
  const chromium = engine === "chromium";
  const scratch = mkdtempSync(path.join(os.tmpdir(), "nuinui-runs-"));
  // A browser context of its own: an IndexedDB that holds no run of the other checks.
  const context = await browser.createBrowserContext();
  try {
    if (chromium) {
      await context.overridePermissions(new URL(base).origin,
                                        ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    }
    const { run, link } = await keptRunChecks(context, { base, check, chromium, nodeFolder, scratch });
    await linkChecks(context, { base, check, run, link });
    await dropChecks(context, { base, check, run });
    await linkLengths(context, { base, check, nodeFolder, scratch, run });
  } finally {
    await context.close();
    rmSync(scratch, { recursive: true, force: true });
  }
  await twoPagesChecks(browser, { base, check });
  await cutShortChecks(browser, { base, check });
}

// A page closed in the middle of a game (paused): its session record, written back every few
// seconds of the game, is left alone by a page opened while it is still open, and the page opened after it
// has closed plays the record again in the game and keeps the game as a run (the record taken
// away), which the native program's --verify accepts.
async function cutShortChecks(browser, { base, check }) {
  const context = await browser.createBrowserContext();
  const scratch = mkdtempSync(path.join(os.tmpdir(), "nuinui-cut-"));
  try {
    const first = await openRunsPage(context, base, `?seed=${kSeed}`);
    const { page } = first;
    await sleep(300);
    await press(page, "Shift");
    await sleep(800);
    await press(page, "ArrowUp", 300);
    const before = await page.evaluate(() => window.Module.nuinuiRunsWritten);
    await waitUntil("the session record written back while the game is played",
                    () => page.evaluate((n) => window.Module.nuinuiRunsWritten > n, before), 15000);
    // Paused, the game goes on being played until the page is closed.
    await press(page, "P");
    const stored = Object.keys(await storedFiles(page));
    const record = stored.filter((n) => kSessionRecord.test(n));
    check("a game being played has the page's session record in the IndexedDB, and no run yet",
          record.length === 1 && stored.length === 1, stored.join(", "));

    const beside = await openRunsPage(context, base, `?seed=${kSeed + 1}`);
    await sleep(500);
    const besideFolder = await beside.page.evaluate(() => window.Module.FS.readdir("/runs"));
    check("a page opened beside it leaves the record of the page still open alone",
          besideFolder.includes(record[0].slice("/runs/".length)) && !besideFolder.some((n) => n.endsWith(".run")),
          besideFolder.join(" "));
    await beside.page.close();
    await page.close();

    const again = await openRunsPage(context, base, `?seed=${kSeed}`);
    const files = await waitUntil("the cut-short game's run in the IndexedDB", async () => {
      const now = await storedFiles(again.page);
      const names = Object.keys(now);
      return names.some((n) => n.endsWith(".run")) && !names.includes(record[0]) ? now : null;
    }, 15000);
    const runs = Object.keys(files).filter((n) => n.endsWith(".run"));
    check("the next page keeps the cut-short game as a run and takes the record away, with no warning",
          runs.length === 1 && again.seen.warnings.length === 0 && again.seen.errors.length === 0,
          `${Object.keys(files).join(", ")} ${[...again.seen.warnings, ...again.seen.errors].join(" | ")}`);
    const run = files[runs[0]] || [];
    const file = path.join(scratch, "cut.run");
    writeFileSync(file, Buffer.from(run));
    const claim = /^# claim game 1: ([a-z]+ [a-z]+ score [0-9]+)$/m.exec(Buffer.from(run).toString("utf8"));
    const native = process.env.NUI_NATIVE_PROGRAM || path.join(root, "build/nuinui");
    if (existsSync(native)) {
      const played = verify(native, [], file);
      check("the cut-short game's run verifies with the native program, its claim holding",
            played.status === 0 && played.err === "" && claim !== null &&
            new RegExp(`^game 1: ${claim[1]} ticks [0-9]+-[0-9]+\n$`).test(played.out),
            `${native}: status ${played.status}: ${played.out.trim()} ${played.err.trim()}; ${claim && claim[0]}`);
    } else {
      console.log(`skip  the cut-short game's run with the native program: no ${native} (NUI_NATIVE_PROGRAM)`);
    }
    await again.page.close();
  } finally {
    await context.close();
    rmSync(scratch, { recursive: true, force: true });
  }
  await withoutLocksChecks(browser, { base, check });
}

// A browser without locks cannot tell another tab's record from a left-over one: the page keeps
// no session record there, so none piles up in the storage, and the games that end are kept.
async function withoutLocksChecks(browser, { base, check }) {
  const context = await browser.createBrowserContext();
  try {
    const { page } = await openRunsPage(context, base, `?seed=${kSeed}`, (p) => p.evaluateOnNewDocument(() => {
      delete Navigator.prototype.locks;
    }));
    await sleep(300);
    await press(page, "Shift");
    await sleep(800);
    await press(page, "ArrowUp", 300);
    const before = await page.evaluate(() => window.Module.nuinuiRunsWritten);
    await waitUntil("the folder written back while the game is played",
                    () => page.evaluate((n) => window.Module.nuinuiRunsWritten > n, before), 15000).catch(() => null);
    await press(page, "Control");
    await waitUntil("the run of the game ended", async () =>
        Object.keys(await storedFiles(page)).some((n) => n.endsWith(".run")) || null, 15000).catch(() => null);
    const stored = Object.keys(await storedFiles(page));
    check("without the browser's locks the page keeps no session record, and the game that ends is kept",
          stored.length === 1 && stored[0].endsWith(".run"), stored.join(", "));
    await page.close();
  } finally {
    await context.close();
  }
}

// A page brought to the front goes on once it is told (the game pauses when its page loses the
// focus, until P).
async function bringToFrontRunning(page) {
  await page.bringToFront();
  await page.evaluate(() => window.focus());
  const at = await ticks(page);
  await sleep(400);
  if ((await ticks(page)) === at) await press(page, "P");
  await waitUntil("the game going on", async () => (await ticks(page)) > at + 5);
}

// Two pages of the game open at once, each reading the storage before the other kept its run:
// the second page's writing keeps the first one's run.
async function twoPagesChecks(browser, { base, check }) {
  const context = await browser.createBrowserContext();
  try {
    const first = await openRunsPage(context, base, `?seed=${kSeed}`);
    const second = await openRunsPage(context, base, `?seed=${kSeed + 1}`);
    for (const { page } of [first, second]) {
      await bringToFrontRunning(page);
      const before = await page.evaluate(() => window.Module.nuinuiRunsWritten);
      await playShortGame(page);
      await waitUntil("the run written", () => page.evaluate((n) => window.Module.nuinuiRunsWritten > n, before));
    }
    const stored = Object.keys(await storedFiles(second.page)).filter((n) => n.endsWith(".run"));
    check("two pages open at once: each one's run stays in the storage", stored.length === 2,
          stored.join(", "));
    await first.page.close();
    await second.page.close();
  } finally {
    await context.close();
  }
}

async function keptRunChecks(context, { base, check, chromium, nodeFolder, scratch }) {
  const first = await openRunsPage(context, base, `?seed=${kSeed}`);
  const { page } = first;
  const shareHidden = await page.$eval("#share", (b) => b.hidden);
  await playShortGame(page);
  await waitUntil("the runs folder written to the IndexedDB",
                  () => page.evaluate(() => window.Module.nuinuiRunsWritten > 0));
  const stored = await storedFiles(page);
  const names = Object.keys(stored);
  const runs = names.filter((n) => /^\/runs\/[0-9T-]+-[a-z]+-quit-[0-9]+\.run$/.test(n));
  const others = names.filter((n) => !runs.includes(n) && !kSessionRecord.test(n));
  check("a game played on the page is kept as a run in the browser's IndexedDB, beside its session record",
        shareHidden && runs.length === 1 && others.length === 0, names.join(", "));
  const run = stored[runs[0]] || [];
  const file = path.join(scratch, "page.run");
  writeFileSync(file, Buffer.from(run));
  if (process.env.NUI_PAGE_RUN) writeFileSync(process.env.NUI_PAGE_RUN, Buffer.from(run));
  const text = Buffer.from(run).toString("utf8");
  const claim = /^# claim game 1: (normal quit score [0-9]+)$/m.exec(text);
  const node = verify(process.execPath, ["--no-experimental-fetch", path.join(nodeFolder, "nuinui-node.js")], file);
  check("the page's run verifies with the program for Node.js, its claim holding",
        node.status === 0 && node.err === "" && claim !== null &&
        new RegExp(`^game 1: ${claim[1]} ticks [0-9]+-[0-9]+\n$`).test(node.out),
        `status ${node.status}: ${node.out.trim()} ${node.err.trim()}; ${claim && claim[0]}`);
  const native = process.env.NUI_NATIVE_PROGRAM || path.join(root, "build/nuinui");
  if (existsSync(native)) {
    const played = verify(native, [], file);
    check("the page's run verifies with the native program, with the same lines",
          played.status === 0 && played.err === "" && played.out === node.out,
          `${native}: status ${played.status}: ${played.out.trim()} ${played.err.trim()}`);
  } else {
    console.log(`skip  the page's run with the native program: no ${native} (NUI_NATIVE_PROGRAM)`);
  }

  // The corner bar's button copies the newest run's link.
  await waitUntil("the corner bar's link button", () => page.$eval("#share", (b) => !b.hidden));
  await page.click("#share");
  let link = "";
  if (chromium) {
    link = await waitUntil("the link on the clipboard", () => page.evaluate(async () => {
      const text = await navigator.clipboard.readText();
      return text.includes("#run=") ? text : "";
    }));
  } else {
    // Where the clipboard refuses (or needs what a driver cannot give), the link is shown.
    link = await waitUntil("the link copied or shown", () => page.evaluate(async () => {
      const box = document.getElementById("linkbox");
      if (!box.hidden) return document.getElementById("linktext").value;
      try { return await navigator.clipboard.readText(); } catch (e) { return ""; }
    }));
  }
  check("the corner bar copies the kept run's link", link.startsWith(`${base}#run=`),
        `${link.length} characters`);

  // At the end of the game the page offers the kept runs, each a target of 44 x 44 or more.
  await press(page, "Control");
  const offered = await waitUntil("the kept runs at the end", () => page.evaluate(() => {
    const over = document.getElementById("over");
    if (getComputedStyle(over).display === "none") return null;
    return Array.from(document.querySelectorAll("#kept button"), (b) => {
      const r = b.getBoundingClientRect();
      return { width: r.width, height: r.height, label: b.getAttribute("aria-label") };
    });
  }));
  check("the end of the game offers the kept run's link, in a target of 44 x 44 or more",
        offered.length === 1 && offered[0].width >= 44 && offered[0].height >= 44 &&
        offered[0].label.endsWith(runs[0].slice("/runs/".length, -".run".length)),
        JSON.stringify(offered));
  check("no warning or error on the console while the run is kept",
        first.seen.warnings.length === 0 && first.seen.errors.length === 0,
        [...first.seen.warnings, ...first.seen.errors].join(" | "));
  await page.close();

  // The next visit finds the run there and says nothing of the folder.
  const again = await openRunsPage(context, base, `?seed=${kSeed}`);
  await sleep(500);
  const shownAgain = await again.page.$eval("#share", (b) => !b.hidden);
  const listed = await again.page.evaluate(() => window.Module.FS.readdir("/runs"));
  check("the next visit finds the kept run, with no warning",
        shownAgain && again.seen.warnings.length === 0 && listed.includes(runs[0].slice(6)),
        `${listed.join(" ")} ${again.seen.warnings.join(" | ")}`);
  // The options screen's records page lists it, and its run's page copies the same link.
  if (chromium) {
    await again.page.evaluate(() => navigator.clipboard.writeText(""));
    const down = (count) => Array(count).fill("ArrowDown");
    for (const key of ["Escape", ...down(firstPagePlace("Records", { sized: false })), "Enter", "Enter",
                       "ArrowDown", "Enter"]) {
      await press(again.page, key, 80);
      await sleep(120);
    }
    const copied = await waitUntil("the records page's link on the clipboard", () => again.page.evaluate(
        async () => { const text = await navigator.clipboard.readText(); return text.includes("#run=") ? text : ""; }))
        .catch(() => "");
    check("the records page of the options screen copies the kept run's link", copied === link,
          `${copied.length} characters`);
  }
  await again.page.close();

  // Where the clipboard refuses, the link is shown selected for copying by hand.
  const refused = await openRunsPage(context, base, "", (p) => p.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, "clipboard", {
      configurable: true, get: () => ({ writeText: () => Promise.reject(new Error("refused")) }) });
  }));
  await waitUntil("the corner bar's link button", () => refused.page.$eval("#share", (b) => !b.hidden));
  await refused.page.click("#share");
  const shown = await waitUntil("the link shown", () => refused.page.evaluate(() => {
    const field = document.getElementById("linktext");
    if (document.getElementById("linkbox").hidden) return null;
    return { link: field.value, selected: field.selectionEnd - field.selectionStart };
  }));
  check("where the clipboard refuses, the link is shown selected", shown.link === link &&
        shown.selected === link.length, `${shown.link.length} characters, ${shown.selected} selected`);
  // Closed, the box leaves the keys to the game again: Ctrl on the title ends it.
  await refused.page.click("#linkclose");
  await press(refused.page, "Control");
  const ended = await waitUntil("the end of the game after the box", () => refused.page.evaluate(() =>
      getComputedStyle(document.getElementById("over")).display !== "none")).catch(() => false);
  check("once the box is closed the keys are the game's again", ended);
  await refused.page.close();
  return { run, link };
}

// The most pixels of the menus' pink in one row of a part of the page: the viewer's bar has an
// edge of it across nearly the whole picture, which nothing of the game draws.
async function widestPinkRow(page, clip) {
  const png = await page.screenshot({ encoding: "base64", clip });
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
    let widest = 0;
    for (let y = 0; y < c.height; ++y) {
      let pink = 0;
      for (let i = y * c.width * 4; i < (y + 1) * c.width * 4; i += 4) {
        if (pixels[i] >= 240 && Math.abs(pixels[i + 1] - 128) <= 12 && Math.abs(pixels[i + 2] - 128) <= 12) ++pink;
      }
      widest = Math.max(widest, pink);
    }
    return widest;
  }, png);
}

// The link opened in a new page: the same bytes, handed to the viewer; a damaged and a cut link
// leave a note and a game that runs on.
async function linkChecks(context, { base, check, run, link }) {
  const opened = await openRunsPage(context, "", link);
  const handed = await waitUntil("the run handed to the viewer", async () => {
    const runs = await handedRuns(opened.page);
    return runs.length > 0 ? runs : null;
  });
  const bytes = await pageFile(opened.page, handed[0].path);
  check("a run's link opens its very bytes and hands them to the viewer",
        handed.length === 1 && handed[0].handed && handed[0].how === "link" && sameBytes(bytes, run),
        `${JSON.stringify(handed)}; ${bytes.length} of ${run.length} bytes`);
  // The viewer plays it: its bar, with the menus' pink edge, across the foot of the picture.
  const barShown = await waitUntil("the viewer's bar", async () => {
    const box = await opened.page.$eval("#canvas", (c) => {
      const r = c.getBoundingClientRect();
      return { x: r.x, y: r.y + r.height * 0.85, width: r.width, height: r.height * 0.15 };
    });
    return (await widestPinkRow(opened.page, box)) > box.width * 0.9 ? true : null;
  }).catch(() => false);
  check("the link's run plays in the viewer, its bar over the foot of the picture", barShown);
  check("no error on the console opening a link", opened.seen.errors.length === 0,
        opened.seen.errors.join(" | "));
  await opened.page.close();

  const code = link.slice(link.indexOf("#run=") + 5);
  const bad = [["damaged", `#run=${code.slice(0, 8)}!${code.slice(9)}`],
               ["cut short", `#run=${code.slice(0, Math.floor(code.length / 2))}`],
               ["of no run", "#run=AAAA"]];
  for (const [what, address] of bad) {
    const page = await openRunsPage(context, base, address);
    const note = await waitUntil(`the note for a link ${what}`, () => noteShown(page.page));
    const at = await ticks(page.page);
    await sleep(400);
    const runsOn = (await ticks(page.page)) > at;
    check(`a link ${what} leaves a note, and the game runs on`,
          /読めません/.test(note) && runsOn && (await handedRuns(page.page)).length === 0 &&
          page.seen.errors.length === 0, `${note}; ${page.seen.errors.join(" | ")}`);
    await page.page.close();
  }
}

// A .run file dropped onto the page, as a file manager drops it; a file that is no run.
function dropFile(bytes, name) {
  const transfer = new DataTransfer();
  transfer.items.add(new File([new Uint8Array(bytes)], name));
  const target = document.getElementById("canvas");
  target.dispatchEvent(new DragEvent("dragover", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  return target.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
}

async function dropChecks(context, { base, check, run }) {
  const { page, seen } = await openRunsPage(context, base, "");
  await page.evaluate(dropFile, run, "a shared game.run");
  const handed = await waitUntil("the dropped run handed to the viewer", async () => {
    const runs = await handedRuns(page);
    return runs.length > 0 ? runs : null;
  });
  const bytes = await pageFile(page, handed[0].path);
  check("a .run file dropped onto the page is opened as a link is", handed[0].handed &&
        handed[0].how === "drop" && handed[0].path === "/handed/a_shared_game.run" && sameBytes(bytes, run),
        JSON.stringify(handed));
  await page.evaluate(dropFile, Array.from(Buffer.from("not a run\n")), "notes.txt");
  const note = await waitUntil("the note for a file that is no run", () => noteShown(page));
  check("a file that is no run leaves a note", /記録/.test(note) && (await handedRuns(page)).length === 1 &&
        seen.errors.length === 0, `${note}; ${seen.errors.join(" | ")}`);
  await page.close();
}

// The autopilot's games of three and six minutes, recorded by the program for Node.js and coded
// by the page's own function: the length of their links, and the bytes they give back; a text
// the packing does not fit (a note after the keys) travels as itself.
async function linkLengths(context, { base, check, nodeFolder, scratch, run }) {
  const { page } = await openRunsPage(context, base, "");
  const texts = [];
  for (const { ticks: frames, under } of kLinkRuns) {
    const file = path.join(scratch, `autopilot-${frames}.run`);
    const made = spawnSync(process.execPath, ["--no-experimental-fetch", path.join(nodeFolder, "nuinui-node.js"),
                                              "--headless", "--autopilot", "--seed", "5", "--frames",
                                              String(frames), "--record", file], { encoding: "utf8" });
    if (made.status !== 0) throw new Error(`the autopilot's record: ${made.stderr}`);
    texts.push({ name: `${frames / 1800} minutes under the autopilot`, bytes: Array.from(readFileSync(file)), under });
  }
  texts.push({ name: "the game played on the page", bytes: run });
  texts.push({ name: "a run with a note after its keys",
               bytes: Array.from(Buffer.from("# nuinui 0.1.0\nseed 3\n1 -\n20 shift\n# a note\n")) });
  for (const { name, bytes, under } of texts) {
    const { length, back } = await page.evaluate(async (b) => {
      const code = await window.nuinuiRunLink.encode(new Uint8Array(b));
      const link = location.origin + location.pathname + "#run=" + code;
      return { length: link.length, back: Array.from(await window.nuinuiRunLink.decode(code)) };
    }, bytes);
    const fits = under === undefined || length < under;
    check(`the link of ${name}: ${length} characters${under ? ` (under ${under})` : ""}, ` +
          "giving back its bytes", fits && sameBytes(back, bytes), `${bytes.length} bytes of run`);
  }
  await page.close();
}
