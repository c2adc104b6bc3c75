// The page on a phone: touch emulation on, held sideways (844 x 390) and upright (390 x 844), at
// three display pixels to the page's pixel. The controls appear with the first touch, which also
// starts the sound; fire starts the stage, a direction moves the angel, fire and a direction at
// once both act, a finger slides from one direction to another, back returns to the title, a key
// press puts the controls away, a swipe or a pinch neither scrolls nor zooms the page; and the
// keys the game read, played again under Node.js, give the page's own trace line for line.
import { spawnSync } from "node:child_process";
import path from "node:path";

import { firstFrameDetail, kFirstFrameLimitMs, sleep } from "./page_support.mjs";
import { decodePng } from "./png.mjs";

export const kPhones = [
  { name: "landscape", width: 844, height: 390 },
  { name: "portrait", width: 390, height: 844 },
];
const kPhoneScale = 3;
// Screens the touch layout is measured on: phones and a tablet, either way up, each with its
// display's pixels to the page's pixel.
export const kLayouts = [
  { name: "small phone upright", width: 360, height: 640, scale: 3 },
  { name: "tall phone upright", width: 412, height: 915, scale: 2.625 },
  { name: "tall phone sideways", width: 915, height: 412, scale: 2.625 },
  { name: "small phone sideways", width: 640, height: 360, scale: 3 },
  { name: "phone sideways", width: 740, height: 360, scale: 3 },
  { name: "wide phone sideways", width: 844, height: 390, scale: 3 },
  { name: "tablet upright", width: 820, height: 1180, scale: 2 },
  { name: "tablet sideways", width: 1180, height: 820, scale: 2, lang: "en" },
];
// The smallest touch target touch guidance asks for, in CSS pixels, and the least contrast of a
// small text against what is behind it.
const kLeastTarget = 44;
const kSeed = 7;
const kKeys = ["up", "down", "left", "right", "shift", "ctrl", "p"];
const kPhotoScale = 0.5;  // of the page's pixels times the phone's three, for the README

// Colours as the game shows them (RGB565 widened back to eight bits).
const near = (r, g, b, [R, G, B], slack = 8) =>
  Math.abs(r - R) <= slack && Math.abs(g - G) <= slack && Math.abs(b - B) <= slack;
const kSky = [0, 235, 255];
const kDress = [255, 125, 181];  // the angel's dress: nothing else in the sky wears it
const kHeart = [255, 77, 140];
// The score's label is lettered in the dress's colour: the angel is looked for below it.
const kScoreShare = 0.14;

// The picture counted: the title's pink, the sky, the hearts, and where the angel's dress is;
// within box ({ x, y, width, height } in the picture's pixels) when given.
export function lookAt(png, box = null) {
  const image = decodePng(png);
  const { x: left, y: top, width, height } = box || { x: 0, y: 0, ...image };
  const pixels = image.pixels;
  let pink = 0, sky = 0, hearts = 0, dress = 0, dressX = 0, dressY = 0, hash = 2166136261;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = ((y + top) * image.width + x + left) * 4;
      const r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      hash = Math.imul(hash ^ (r | (g << 8) | (b << 16)), 16777619) >>> 0;
      if (r >= 200 && g <= 170 && b >= 100 && r - g >= 60) ++pink;
      if (near(r, g, b, kSky, 12)) ++sky;
      if (near(r, g, b, kHeart)) ++hearts;
      if (y > height * kScoreShare && near(r, g, b, kDress)) {
        ++dress;
        dressX += x;
        dressY += y;
      }
    }
  }
  const total = width * height;
  return { pink, sky, hearts, dress, total, width, hash,
           angel: dress ? { x: dressX / dress / width, y: dressY / dress / height } : null };
}

export const titleShown = (s) => s.pink > s.total / 200 && s.sky < s.total / 100;
export const stageShown = (s) => s.sky > s.total / 5;

// The keys of each tick of a trace, as an input script that replays them.
export function scriptOfTrace(lines, seed) {
  const script = [`seed ${seed}`];
  let last = null;
  for (const line of lines) {
    const { tick, keys } = JSON.parse(line);
    const held = keys.length ? keys.join(",") : "-";
    if (held !== last) script.push(`${tick} ${held}`);
    last = held;
  }
  return script.join("\n") + "\n";
}

// Plays the keys again with the program for Node.js and compares the traces line for line.
export function replayMatches(nodeFolder, lines, seed, scratch) {
  const script = path.join(scratch, "touch-game.txt");
  spawnSync("sh", ["-c", 'cat > "$0"', script], { input: scriptOfTrace(lines, seed) });
  const run = spawnSync(process.execPath, ["--no-experimental-fetch",
                                           path.join(nodeFolder, "nuinui-node.js"),
                                           "--headless", "--frames", String(lines.length),
                                           "--input", script, "--trace", "-"],
                        { encoding: "utf8", maxBuffer: 1 << 30 });
  const replayed = run.stdout.split("\n").filter((l) => l.length > 0);
  const first = lines.findIndex((line, i) => line !== replayed[i]);
  return { same: run.status === 0 && replayed.length === lines.length && first < 0,
           detail: run.status !== 0 ? run.stderr.trim()
                   : first >= 0 ? `tick ${first + 1} differs` : `${lines.length} ticks` };
}

// phone: { page, read(expression), shoot(clip) -> PNG buffer, touch: { tap, start(x, y) ->
// { move(x, y), end() } }, keyboard, pressPad(button, holdMs) } for one engine; check(name,
// ok, detail).
export async function phoneChecks(phone, orientation, check, context) {
  const { page, read } = phone;
  const where = orientation.name;
  const rect = async (selector) => JSON.parse(await read(
      `JSON.stringify(document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect())`));
  const middle = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
  let canvasBox = await rect("#canvas");
  const look = async () => lookAt(await phone.shoot(canvasBox));
  const waitFor = async (what, test, timeoutMs = 5000) => {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const seen = await look();
      if (test(seen)) return seen;
      if (Date.now() > end) throw new Error(`${where}: ${what} not seen (${JSON.stringify(seen)})`);
      await sleep(100);
    }
  };
  // Fingers held for as many of the game's ticks as ms would take at 30 a second (however busy
  // the machine, so that the game sees the hold as long as it was meant).
  const gameTicks = () => read("(window.Module && Module.nuinuiTicks) || 0");
  const ticksFor = async (ms) => {
    const until = (await gameTicks()) + Math.round(ms * 30 / 1000);
    const end = Date.now() + 10 * ms;
    do await sleep(20); while ((await gameTicks()) < until && Date.now() < end);
  };
  const hold = async (points, ms) => {
    const fingers = [];
    for (const p of points) fingers.push(await phone.touch.start(p.x, p.y));
    await ticksFor(ms);
    for (const f of fingers) await f.end();
  };
  const controlsShown = async () => (await read("document.getElementById('touch').hidden")) === false;
  const soundState = () => read("(window.Module.SDL2 && Module.SDL2.audioContext) ? " +
                                "Module.SDL2.audioContext.state : 'not open'");

  const firstFrameMs = await read("Math.round(Module.nuinuiFirstFrameMs)");
  check(`${where}: first frame within three seconds of navigation`, firstFrameMs < kFirstFrameLimitMs,
        firstFrameDetail(firstFrameMs));
  await waitFor("the title", titleShown);
  const before = { controls: await controlsShown(), sound: await soundState() };

  // The first touch, on the picture: the controls come, and the sound starts.
  await phone.touch.tap(canvasBox.x + canvasBox.width / 2, canvasBox.y + canvasBox.height / 2);
  await sleep(400);
  const after = { controls: await controlsShown(), sound: await soundState() };
  if (context.soundWaits) {
    check(`${where}: the first touch shows the controls and starts the sound`,
          !before.controls && after.controls && before.sound === "suspended" &&
          after.sound === "running", `before ${JSON.stringify(before)}, after ${JSON.stringify(after)}`);
  } else {
    check(`${where}: the first touch shows the controls`, !before.controls && after.controls,
          `before ${JSON.stringify(before)}, after ${JSON.stringify(after)}`);
  }
  const labels = JSON.parse(await read("JSON.stringify(Array.from(document.querySelectorAll(" +
      "'[data-key]'), (c) => [c.dataset.key, c.getAttribute('aria-label'), " +
      "c.getBoundingClientRect().width > 0]))"));
  check(`${where}: every control carries its game key and a name, and is on show`,
        kKeys.every((k) => labels.some(([key, label, shown]) => key === k && label && shown)),
        labels.map(([k, l]) => `${k}=${l}`).join(" "));
  canvasBox = await rect("#canvas");
  await checkLayout(phone, orientation, check, rect);

  const control = {};
  for (const k of kKeys) control[k] = middle(await rect(`[data-key=${k}]`));
  const between = (a, b) => ({ x: (control[a].x + control[b].x) / 2,
                               y: (control[a].y + control[b].y) / 2 });

  await phone.touch.tap(control.shift.x, control.shift.y);
  await waitFor("the stage after a tap on fire", stageShown);
  check(`${where}: a tap on fire starts the stage`, true);

  // Soon after the start, before the enemies close in: a thumb between the down and right arms,
  // and fire, at once.
  const quiet = await waitFor("the angel", (s) => s.angel !== null && s.dress > 20, 8000);
  const diagonal = between("down", "right");
  const fingers = [await phone.touch.start(diagonal.x, diagonal.y),
                   await phone.touch.start(control.shift.x, control.shift.y)];
  await ticksFor(400);
  const both = await look();
  for (const f of fingers) await f.end();
  check(`${where}: a diagonal and fire at once both act: hearts fly, the angel goes down and right`,
        both.hearts > quiet.hearts + 30 && both.angel && quiet.angel &&
        both.angel.x > quiet.angel.x + 0.02 && both.angel.y > quiet.angel.y + 0.02,
        `hearts ${quiet.hearts} → ${both.hearts}, angel ${JSON.stringify(quiet.angel)} → ` +
        JSON.stringify(both.angel));

  // (A cloud passing in front of the angel hides it for a moment: it is looked for again.)
  const angelSeen = async () => {
    for (let n = 0; n < 10; ++n) {
      const seen = await look();
      if (seen.angel) return seen;
      await sleep(100);
    }
    return look();
  };
  const still = await angelSeen();
  const heldFrom = await gameTicks();
  await hold([control.left], 400);
  const heldTo = await gameTicks();
  const moved = await angelSeen();
  // The keys the game read meanwhile, from the page's trace, to say what went wrong if it did.
  const heldKeys = JSON.parse(await read("JSON.stringify(Module.nuinuiTrace.slice(" + heldFrom +
                                         ", " + (heldTo + 2) + ").map((l) => JSON.parse(l).keys))"));
  check(`${where}: holding left moves the angel left`,
        still.angel && moved.angel && moved.angel.x < still.angel.x - 0.05,
        `${still.angel && still.angel.x.toFixed(3)} → ${moved.angel && moved.angel.x.toFixed(3)}` +
        `; keys of ticks ${heldFrom + 1} to ${heldTo + 2}: ${JSON.stringify(heldKeys)}`);

  // A finger from the left arm round to the down arm, never lifted.
  const slide = await phone.touch.start(control.left.x, control.left.y);
  await sleep(200);
  const corner = between("left", "down");
  await slide.move(corner.x, corner.y);
  await sleep(200);
  await slide.move(control.down.x, control.down.y);
  await sleep(200);
  await slide.end();

  await phone.touch.tap(control.ctrl.x, control.ctrl.y);
  await waitFor("the title after back", titleShown);
  check(`${where}: back returns to the title`, true);

  await checkTrace(phone, check, where, context);
  await checkNoScrollOrZoom(phone, check, where, canvasBox);

  await phone.keyboard.press("KeyA");
  await sleep(200);
  const hiddenByKey = !(await controlsShown());
  await phone.touch.tap(canvasBox.x + 10, canvasBox.y + canvasBox.height / 2);
  await sleep(200);
  check(`${where}: a key press puts the controls away and a touch brings them back`,
        hiddenByKey && (await controlsShown()));

  // A game pad's button the game does not use (B): only the page sees it.
  await phone.pressPad(kPadB, 400);
  await sleep(300);
  check(`${where}: a game pad in use puts the controls away`, !(await controlsShown()));

  await phone.touch.tap(canvasBox.x + 10, canvasBox.y + canvasBox.height / 2);
  await checkBackAsksOnTitle(phone, check, where, control.ctrl);
}

// On the title back ends the game only when tapped again while the question shows: one tap
// shows it and the game reads no Ctrl; once it has gone, a tap asks again; a second tap then
// ends the game, and the page says so.
async function checkBackAsksOnTitle(phone, check, where, back) {
  const { read, waitFor } = phone;
  const ctrlTicks = async (from) => JSON.parse(await read("JSON.stringify(Module.nuinuiTrace.slice(" +
      from + ").filter((l) => JSON.parse(l).keys.includes('ctrl')).length)"));
  const asking = "document.getElementById('ask').hidden === false";
  const ended = "getComputedStyle(document.getElementById('over')).display !== 'none'";
  const from = await read("Module.nuinuiTrace.length");
  const onTitle = await read("Module.nuinuiCtrlQuits");
  await phone.touch.tap(back.x, back.y);
  if (!(await waitFor("the question", asking).then(() => true, () => false))) {
    check(`${where}: back on the title asks first`, false,
          `no question; the game ${(await read(ended)) ? "ended at once" : "went on"}`);
    return;
  }
  const shownAt = Date.now();
  await waitFor("the question going", `!(${asking})`, 8000);
  const shownMs = Date.now() - shownAt;
  const ticksOn = await read("Module.nuinuiTrace.length");
  const stillOn = !(await read(ended)) && ticksOn > from + 30;
  await phone.touch.tap(back.x, back.y);
  await waitFor("the question again", asking);
  const readCtrl = await ctrlTicks(from);
  await phone.touch.tap(back.x, back.y);
  const endedByTwo = await waitFor("the end", ended).then(() => true, () => false);
  check(`${where}: back on the title asks first; the game ends on a second tap while it asks`,
        onTitle === true && stillOn && readCtrl === 0 && endedByTwo,
        `on the title ${onTitle}; the question shown ${shownMs} ms, the game went on ` +
        `${stillOn} (${ticksOn - from} ticks) with ${readCtrl} ticks of Ctrl; ended ${endedByTwo}`);
}

const kPadB = 1;

// Sideways the picture keeps a whole multiple and the controls and the bar stand beside it;
// upright it fills the width below the bar and the controls are below it.
async function checkLayout(phone, orientation, check, rect) {
  const canvas = await rect("#canvas");
  const pad = await rect("#pad");
  const buttons = await rect("#buttons");
  const bar = await rect("#bar");
  const ratio = kPhoneScale;
  if (orientation.width > orientation.height) {
    const multiple = canvas.width * ratio / 640;
    check(`${orientation.name}: the picture at a whole multiple, the controls beside it`,
          Math.abs(multiple - Math.round(multiple)) < 1e-3 &&
          pad.x + pad.width <= canvas.x && buttons.x >= canvas.x + canvas.width &&
          bar.x >= canvas.x + canvas.width && bar.y + bar.height <= buttons.y,
          `${canvas.width.toFixed(1)} x ${canvas.height.toFixed(1)} (× ${multiple.toFixed(3)}) ` +
          `at ${canvas.x.toFixed(1)}; pad ${pad.x}-${pad.x + pad.width}, buttons from ${buttons.x}`);
  } else {
    check(`${orientation.name}: the picture across the top below the bar, the controls below it`,
          canvas.y >= bar.y + bar.height && canvas.width >= orientation.width * 0.95 &&
          pad.y >= canvas.y + canvas.height && buttons.y >= canvas.y + canvas.height,
          `${canvas.width.toFixed(1)} x ${canvas.height.toFixed(1)} at ${canvas.y}`);
  }
}

// The keys the game read from the touches, played again as an input script, give the page's own
// trace: the touch controls reach the game as the keyboard does, through the same key poll.
async function checkTrace(phone, check, where, context) {
  const lines = JSON.parse(await phone.read("JSON.stringify(Module.nuinuiTrace)"));
  const held = new Set(lines.map((l) => JSON.parse(l).keys.join(",")));
  const slid = slidWithoutLifting(lines);
  check(`${where}: the game read fire, a diagonal with fire, and a slide from left to down`,
        held.has("shift") && held.has("down,right,shift") && held.has("ctrl") && slid,
        Array.from(held).join(" | "));
  const replay = replayMatches(context.nodeFolder, lines, kSeed, context.scratch);
  check(`${where}: the touch game's keys, replayed under Node.js, give its trace`, replay.same,
        replay.detail);
}

// left, then down and left, then down, with no tick of nothing between.
function slidWithoutLifting(lines) {
  const sets = lines.map((l) => JSON.parse(l).keys.join(","));
  const runs = sets.filter((s, i) => i === 0 || s !== sets[i - 1]);
  return runs.some((s, i) => s === "left" && runs[i + 1] === "down,left" && runs[i + 2] === "down");
}

async function checkNoScrollOrZoom(phone, check, where, canvasBox) {
  const view = () => phone.read("JSON.stringify([window.scrollX, window.scrollY, " +
      "window.visualViewport ? visualViewport.scale : 1, document.documentElement.scrollTop])");
  const before = await view();
  const x = canvasBox.x + canvasBox.width / 2, y = canvasBox.y + canvasBox.height / 2;
  const swipe = await phone.touch.start(x, y);
  const reach = Math.min(canvasBox.width, canvasBox.height) / 2 - 40;  // inside the picture
  for (let i = 1; i <= 8; ++i) await swipe.move(x - i * reach / 16, y + i * reach / 8);
  await swipe.end();
  const a = await phone.touch.start(x - 20, y - 20);
  const b = await phone.touch.start(x + 20, y + 20);
  for (let i = 1; i <= 8; ++i) {
    const spread = 20 + i * (reach - 20) / 8;
    await a.move(x - spread, y - spread);
    await b.move(x + spread, y + spread);
  }
  await a.end();
  await b.end();
  await sleep(300);
  const after = await view();
  check(`${where}: a swipe and a pinch neither scroll nor zoom the page`,
        before === "[0,0,1,0]" && after === before, `${before} → ${after}`);
}

export { kPhoneScale, kSeed, kPhotoScale, sleep };

// The contrast of each small text of the bar, the controls and the question on show against
// what is behind it (opacities and translucent backgrounds blended over the page's black, as a
// browser paints them), as JSON: [{ name, contrast }]. Run in the page.
export function measureContrasts() {
  const shown = (e) => e.getClientRects().length > 0;
  const named = (e) => e.id ? `#${e.id}` : `[data-key=${e.dataset.key}]`;
  const rgba = (text) => {
    const [r, g, b, a = 1] = text.match(/[\d.]+/g).map(Number);
    return { r, g, b, a };
  };
  const over = (top, under) => ({ r: top.r * top.a + under.r * (1 - top.a),
                                  g: top.g * top.a + under.g * (1 - top.a),
                                  b: top.b * top.a + under.b * (1 - top.a), a: 1 });
  const luminance = ({ r, g, b }) => {
    const linear = (c) => (c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  // The element's text and background as painted over black: each ancestor's background from
  // the page's outward in, each opacity fading what it holds into what lies behind it.
  const contrast = (e) => {
    const chain = [];
    for (let n = e; n; n = n.parentElement) chain.unshift(n);
    let behind = { r: 0, g: 0, b: 0, a: 1 };
    let background = behind;
    let fade = 1;
    for (const n of chain) {
      const style = getComputedStyle(n);
      fade *= Number(style.opacity);
      background = over(rgba(style.backgroundColor), background);
    }
    const faded = (c) => over({ ...c, a: fade }, behind);
    const text = faded(over(rgba(getComputedStyle(e).color), background));
    const back = faded(background);
    const [hi, lo] = [luminance(text), luminance(back)].sort((a, b) => b - a);
    return (hi + 0.05) / (lo + 0.05);
  };
  return JSON.stringify(Array.from(document.querySelectorAll("#bar a, #version, #ask, #buttons [data-key]"))
      .filter(shown).map((e) => ({ name: named(e), contrast: contrast(e) })));
}

// Every box the page shows a player to touch (and the question, when it shows), and the
// canvas's, in CSS pixels, as JSON. Run in the page.
function measureTouchLayout() {
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  };
  const shown = (e) => e.getClientRects().length > 0;
  const named = (e) => e.id ? `#${e.id}` : `[data-key=${e.dataset.key}]`;
  const targets = Array.from(document.querySelectorAll("#bar a, #bar button, #touch [data-key], #ask"))
      .filter(shown).map((e) => ({ name: named(e), ...box(e) }));
  return JSON.stringify({ canvas: box(document.getElementById("canvas")), targets,
                          view: { width: innerWidth, height: innerHeight } });
}

export const kLeastContrast = 4.5;
// The texts of a contrast below kLeastContrast, and the least contrast, from measureContrasts.
export function dimTexts(texts) {
  return { dim: texts.filter((t) => t.contrast < kLeastContrast).map((t) => `${t.name} ${t.contrast.toFixed(2)}`),
           least: Math.min(...texts.map((t) => t.contrast)) };
}

const overlaps = (a, b) => a.x < b.x + b.width - 0.01 && b.x < a.x + a.width - 0.01 &&
                           a.y < b.y + b.height - 0.01 && b.y < a.y + a.height - 0.01;
const inside = (a, view) => a.x >= -0.01 && a.y >= -0.01 && a.x + a.width <= view.width + 0.01 &&
                            a.y + a.height <= view.height + 0.01;

// One screen's touch layout, with the controls on show and the question back on the title
// asks: no control, nor the question, over the picture or out of the screen; every target at
// least 44 x 44; the bar's and the buttons' texts at a contrast of 4.5 or more. Returns the
// picture's box and its multiple of 640 x 480 in display pixels.
export async function layoutChecks(phone, layout, check) {
  const where = `${layout.width} x ${layout.height}`;
  const canvasBox = JSON.parse(await phone.read("JSON.stringify(document.getElementById('canvas')" +
                                                ".getBoundingClientRect())"));
  await phone.touch.tap(canvasBox.x + canvasBox.width / 2, canvasBox.y + canvasBox.height / 2);
  await phone.waitFor("the controls", "document.getElementById('touch').hidden === false");
  const back = JSON.parse(await phone.read("JSON.stringify(document.querySelector('[data-key=ctrl]')" +
                                           ".getBoundingClientRect())"));
  await phone.touch.tap(back.x + back.width / 2, back.y + back.height / 2);
  const asking = "(document.getElementById('ask') || {}).hidden === false";
  const asked = await phone.waitFor("the question", asking).then(() => true, () => false);
  const m = JSON.parse(await phone.read(`(${measureTouchLayout})()`));
  const over = m.targets.filter((b) => overlaps(b, m.canvas) || !inside(b, m.view)).map((b) => b.name);
  const touched = m.targets.filter((t) => t.name !== "#ask");
  const small = touched.filter((t) => t.width < kLeastTarget - 0.01 || t.height < kLeastTarget - 0.01)
      .map((t) => `${t.name} ${t.width.toFixed(1)} x ${t.height.toFixed(1)}`);
  const { dim, least } = dimTexts(JSON.parse(await phone.read(`(${measureContrasts})()`)));
  const multiple = m.canvas.width * layout.scale / 640;
  const picture = `${m.canvas.width.toFixed(1)} x ${m.canvas.height.toFixed(1)} at ` +
                  `(${m.canvas.x.toFixed(1)}, ${m.canvas.y.toFixed(1)}), × ${multiple.toFixed(3)}`;
  check(`${where}: no control nor the question over the picture or off the screen (${picture})`,
        over.length === 0 && touched.length >= 9, over.join(" ") || `${touched.length} targets`);
  check(`${where}: every touch target at least ${kLeastTarget} x ${kLeastTarget}`, small.length === 0,
        small.join(", ") || touched.map((t) => `${t.name} ${Math.round(t.width)}x` +
                                               Math.round(t.height)).join(" "));
  check(`${where}: the bar's and the controls' texts at a contrast of ${kLeastContrast} or more`,
        dim.length === 0, dim.join(", ") || `least ${least.toFixed(2)}`);
  const question = asked ? await phone.read("document.getElementById('ask').innerText") : "";
  check(`${where}: back on the title asks in the player's language`,
        asked && question.includes("もう一度押すと終了") &&
        question.includes("Tap again to quit") === (layout.lang === "en"), JSON.stringify(question));
  return { layout, canvas: m.canvas, multiple };
}
