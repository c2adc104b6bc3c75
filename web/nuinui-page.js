// The page around the game: the options from the address, the picture scaled to fit, the keys
// the browser keeps, fullscreen, the sound's start, the touch controls, the offline copy, the
// kept runs with their links and the files dropped onto the page, and the end of the game.
(function () {
  "use strict";
  const kWidth = 640;
  const kHeight = 480;
  const kLangKey = "nuinui-lang";
  const kSettingsKey = "nuinui-settings";  // the game's kept settings (platform/settings_store.cpp)
  const kPilots = ["easy", "normal", "hard"];
  const kSoundCheckMs = 250;
  // With the touch controls a whole multiple is kept only while it fills at least this share of
  // the largest picture that fits; else the picture takes that largest size.
  const kWholeMultipleShare = 0.75;

  // The game's key bits (platform/controls.h), which the touch controls hold.
  const kKeyBits = { up: 1, down: 2, left: 4, right: 8, shift: 16, ctrl: 32 };
  // A thumb on the pad presses nothing within this share of the pad's half width of its middle;
  // beyond, the arm it points to, or both arms when it points between two (eight equal sectors).
  const kPadDeadShare = 0.2;
  const kDiagonalSlope = Math.tan(Math.PI / 8);
  // A game pad's stick past half way, or any button, is the pad in use.
  const kPadStickLean = 0.5;
  // Back on the title ends the game: from the touch controls it is passed on only when pressed
  // again within this time of the first press, which shows the question meanwhile.
  const kAskAgainMs = 3000;
  // The touch layouts (web/shell.html): the picture between the controls' columns, or above the
  // controls' band; the one that leaves the larger picture is taken.
  const kArrangements = ["beside", "below"];

  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const page = document.documentElement;
  const touch = {
    // Laid out for touch: from the start on a phone or tablet (a finger is its pointer), else
    // from the first touch on.
    used: window.matchMedia !== undefined && window.matchMedia("(pointer: coarse)").matches,
    layer: document.getElementById("touch"),
    pad: document.getElementById("pad"),
    fingers: new Map(),  // a touch's identifier -> { on: "pad" or "buttons", x, y }
    held: 0,  // the key bits the game was last told
    ask: document.getElementById("ask"),
    backPassed: false,  // the press of back now held reaches the game
    backWithheld: false,  // the press of back now held was answered with the question
    askedUntil: 0,  // a press of back before this moment (performance.now()) ends the game
    askTimer: 0,
  };

  // The language is the player's kept option, the one the options screen changes: the game
  // keeps it in the text of its settings (kSettingsKey, [texts] language = ...). ?lang=en or
  // ?lang=ja changes it there, so that it is remembered the way the options screen's choice is,
  // and the page and the game always speak the same language.
  function chooseLanguage() {
    const asked = params.get("lang");
    if (asked === "en" || asked === "ja") {
      keepLanguage(asked);
      return asked;
    }
    const kept = keptLanguage();
    if (kept) return kept;
    try { return localStorage.getItem(kLangKey) === "en" ? "en" : "ja"; } catch (e) { return "ja"; }
  }

  // The settings text's lines, and where its [texts] section starts and ends.
  function textsSection(lines) {
    const start = lines.findIndex((line) => /^\s*\[texts\]\s*$/.test(line));
    if (start < 0) return null;
    let end = start + 1;
    while (end < lines.length && !/^\s*\[/.test(lines[end])) end++;
    return { start, end };
  }
  const kLanguageLine = /^\s*language\s*=\s*(\S*)\s*$/;

  function keptLanguage() {
    let text = null;
    try { text = localStorage.getItem(kSettingsKey); } catch (e) { return null; }
    if (!text) return null;
    const lines = text.split("\n");
    const section = textsSection(lines);
    if (!section) return null;
    for (let n = section.start + 1; n < section.end; n++) {
      const m = kLanguageLine.exec(lines[n]);
      if (m && (m[1] === "en" || m[1] === "ja")) return m[1];
    }
    return null;
  }

  function keepLanguage(lang) {
    try {
      localStorage.setItem(kLangKey, lang);
      const lines = (localStorage.getItem(kSettingsKey) || "").split("\n");
      const section = textsSection(lines);
      const line = "language = " + lang;
      if (!section) {
        if (lines[lines.length - 1] === "") lines.pop();
        lines.push("", "[texts]", line, "");
      } else {
        const at = lines.slice(section.start + 1, section.end).findIndex((l) => kLanguageLine.test(l));
        if (at < 0) lines.splice(section.start + 1, 0, line);
        else lines[section.start + 1 + at] = line;
      }
      localStorage.setItem(kSettingsKey, lines.join("\n"));
    } catch (e) { /* private mode: the language lasts for this visit */ }
  }

  function gameArguments(lang) {
    const args = ["--scale", "1"];
    if (lang === "en") args.push("--lang", "en");
    const seed = params.get("seed");
    if (seed !== null && /^[0-9]+$/.test(seed)) args.push("--seed", seed);
    const pilot = params.get("autopilot");
    if (kPilots.includes(pilot)) args.push("--autopilot=" + pilot);
    const fps = params.get("fps");  // ticks a second, as the desktop's --fps (for demonstrations)
    if (fps !== null && /^[0-9]{1,3}$/.test(fps)) args.push("--fps", fps);
    // The desktop's trace, one line a tick, kept in Module.nuinuiTrace (for checking the game).
    if (params.get("trace") === "1") args.push("--trace", "-");
    return args;
  }

  // In English the page's own texts keep their Japanese and show the English beside it.
  function showEnglish(lang) {
    for (const english of document.querySelectorAll("[lang=en]")) english.hidden = lang !== "en";
    if (lang !== "en") return;
    for (const control of document.querySelectorAll("[data-en]")) {
      const label = control.getAttribute("aria-label") + " / " + control.dataset.en;
      control.setAttribute("aria-label", label);
      if (control.title) control.title = label;
    }
  }

  function setUpLanguageLink(lang) {
    const link = document.getElementById("lang");
    const other = lang === "en" ? "ja" : "en";
    const next = new URLSearchParams(params);
    next.set("lang", other);
    link.href = "?" + next.toString();
    link.textContent = other === "en" ? "English" : "日本語";
  }

  // The room the picture has: the window less the safe areas (the notch, rounded corners).
  function room() {
    const stage = getComputedStyle(document.getElementById("stage"));
    const px = (name) => parseFloat(stage[name]) || 0;
    return { width: window.innerWidth - px("paddingLeft") - px("paddingRight"),
             height: window.innerHeight - px("paddingTop") - px("paddingBottom") };
  }

  // How many times the picture's size fits in the room, in the display's own pixels.
  const largestFit = (ratio, space) =>
    Math.min(space.width * ratio / kWidth, space.height * ratio / kHeight);

  // The picture's size in the display's own pixels: the largest whole multiple that fits. With
  // the touch controls, when that multiple would leave much of a small screen empty (a phone
  // held upright), the largest size that fits instead, still in whole display pixels and
  // drawn with sharp square pixels.
  function pictureScale(ratio, space) {
    const fits = largestFit(ratio, space);
    const whole = Math.floor(fits);
    if (!touch.used) return Math.max(1, whole);
    if (whole >= 1 && whole / fits >= kWholeMultipleShare) return whole;
    return Math.floor(kWidth * fits / 4) * 4 / kWidth;  // a width in whole fours keeps 4:3 exact
  }

  function arrange(arrangement) {
    for (const a of kArrangements) page.classList.toggle(a, a === arrangement);
  }

  // With the touch controls the room is what the controls and the bar leave (the stage's padding
  // in each arrangement), and the arrangement the one where the picture comes out larger.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    if (touch.used) {
      let best = null;
      for (const a of kArrangements) {
        arrange(a);
        const fits = largestFit(ratio, room());
        if (best === null || fits > best.fits) best = { a, fits };
      }
      arrange(best.a);
    } else {
      arrange(null);
    }
    const scale = pictureScale(ratio, room());
    canvas.style.width = (kWidth * scale / ratio) + "px";
    canvas.style.height = (kHeight * scale / ratio) + "px";
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    // The whole page, so that its buttons stay at hand.
    else if (page.requestFullscreen) page.requestFullscreen().catch(function () {});
  }

  // Browsers start sound only after the player has done something: a click, or a key other
  // than Shift, Ctrl or Alt on its own (modifier keys do not count, and Shift is the game's
  // start key). Until then the bar shows a muted speaker to click.
  function waitingSound() {
    const sdl = window.Module && window.Module.SDL2;
    return sdl && sdl.audioContext && sdl.audioContext.state === "suspended" ? sdl.audioContext
                                                                             : null;
  }

  function resumeSound() {
    const waiting = waitingSound();
    if (waiting) waiting.resume();
  }

  function showSoundState() {
    document.getElementById("sound").hidden = waitingSound() === null;
  }

  // Keys typed into the page's own box of a link (Ctrl+C among them) are the box's, not the game's.
  function typedIntoThePage(event) {
    const box = event.target.closest ? event.target.closest("#linkbox") : null;
    if (box === null || box.hidden) return false;
    event.stopImmediatePropagation();
    return true;
  }

  // Ahead of the game's own handler: F11 and F12 stay the browser's, Alt+Enter is fullscreen.
  // A key the player presses puts the touch controls away.
  function onKeyDown(event) {
    resumeSound();
    if (typedIntoThePage(event)) return;
    if (event.isTrusted) hideTouchControls();
    if (event.key === "F11" || event.key === "F12") {
      event.stopImmediatePropagation();
    } else if (event.key === "Enter" && event.altKey) {
      event.stopImmediatePropagation();
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
    }
  }

  function onKeyUp(event) {
    if (typedIntoThePage(event)) return;
    if (event.key === "F11" || event.key === "F12" || (event.key === "Enter" && event.altKey)) {
      event.stopImmediatePropagation();
    }
  }

  // A hidden page pauses the game as a window that loses the focus does, and writes its runs
  // back to the browser's storage (a page in the background may be closed without a word).
  function onVisibility() {
    if (!document.hidden) return;
    window.dispatchEvent(new FocusEvent("blur"));
    keepRunsLasting();
  }

  // The touch controls. Each finger is followed from the control it came down on: on the pad it
  // steers by where it is from the pad's middle (also when it slides off), on the buttons it
  // holds the button it is over (it may slide from one to the other). What all fingers hold
  // together goes to the game's key poll, which reads it with the keyboard's and the pads'.
  function padKeys(x, y) {
    const box = touch.pad.getBoundingClientRect();
    const half = box.width / 2;
    const dx = (x - box.left - half) / half;
    const dy = (y - box.top - box.height / 2) / half;
    if (Math.hypot(dx, dy) < kPadDeadShare) return 0;
    let keys = 0;
    if (Math.abs(dy) > Math.abs(dx) * kDiagonalSlope) keys |= dy < 0 ? kKeyBits.up : kKeyBits.down;
    if (Math.abs(dx) > Math.abs(dy) * kDiagonalSlope) {
      keys |= dx < 0 ? kKeyBits.left : kKeyBits.right;
    }
    return keys;
  }

  function buttonKeys(x, y) {
    const under = document.elementFromPoint(x, y);
    const button = under && under.closest("#buttons [data-key]");
    return button ? kKeyBits[button.dataset.key] : 0;
  }

  function heldByFingers() {
    let keys = 0;
    for (const finger of touch.fingers.values()) {
      keys |= finger.on === "pad" ? padKeys(finger.x, finger.y) : buttonKeys(finger.x, finger.y);
    }
    return keys;
  }

  // Whether a press of Ctrl would end the game now: the program says so after every tick
  // (platform/os/web/page_web.cpp); before its first tick the game is on the title.
  const backQuits = () => !window.Module || window.Module.nuinuiCtrlQuits !== false;

  // The question on show for kAskAgainMs, or put away: a press of back then asks again.
  function showQuestion(shown) {
    touch.ask.hidden = !shown;
    clearTimeout(touch.askTimer);
    touch.askedUntil = shown ? performance.now() + kAskAgainMs : 0;
    if (shown) touch.askTimer = setTimeout(() => showQuestion(false), kAskAgainMs);
  }

  // A fresh press of back that would end the game is held back and answered with the question;
  // a second press while the question shows goes through. A press that goes through stays
  // through while the finger holds it (the game goes back to the title and waits for its release).
  function askBeforeQuitting(keys) {
    if ((keys & kKeyBits.ctrl) === 0) {
      touch.backPassed = false;
      touch.backWithheld = false;
      return keys;
    }
    if (touch.backPassed) return keys;
    if (!touch.backWithheld) {
      if (!backQuits() || performance.now() < touch.askedUntil) {
        touch.backPassed = true;
        showQuestion(false);
        return keys;
      }
      touch.backWithheld = true;
      showQuestion(true);
    }
    return keys & ~kKeyBits.ctrl;
  }

  // The controls under a finger are lit, back held back by the question too.
  function tellGame(fingerKeys) {
    const keys = askBeforeQuitting(fingerKeys);
    for (const control of touch.layer.querySelectorAll("[data-key]")) {
      control.classList.toggle("held", (fingerKeys & kKeyBits[control.dataset.key]) !== 0);
    }
    if (keys === touch.held) return;
    touch.held = keys;
    const hold = window.Module && window.Module._nuinui_hold_touch_keys;
    if (hold) hold(keys);
  }

  function layOutForTouch() {
    page.classList.add("touch");
    fit();
  }

  function showTouchControls() {
    if (!touch.used) {
      touch.used = true;
      layOutForTouch();
    }
    touch.layer.hidden = false;
    document.getElementById("pause").hidden = false;
  }

  function letGoOfEverything() {
    touch.fingers.clear();
    tellGame(0);
    showQuestion(false);
  }

  function hideTouchControls() {
    if (touch.layer.hidden) return;
    touch.layer.hidden = true;
    letGoOfEverything();
  }

  function pressPause() {
    const press = window.Module && window.Module._nuinui_press_pause;
    if (press) press();
  }

  // The bar's links and buttons and the end of the game keep the browser's own tap; everything
  // else is the game's: no scrolling, zooming, selection, long-press menu or mouse emulation.
  function leftToTheBrowser(target) {
    return target.closest && target.closest("#bar, #over, #linkbox, #note") !== null &&
           target.closest("[data-key=p]") === null;
  }

  function onTouchStart(event) {
    resumeSound();
    showTouchControls();
    for (const t of event.changedTouches) {
      const target = t.target;
      if (target.closest("[data-key=p]")) pressPause();
      const on = target.closest("#pad") ? "pad" : target.closest("#buttons") ? "buttons" : null;
      if (on) touch.fingers.set(t.identifier, { on, x: t.clientX, y: t.clientY });
    }
    tellGame(heldByFingers());
    if (!leftToTheBrowser(event.target)) event.preventDefault();
  }

  function onTouchMove(event) {
    for (const t of event.changedTouches) {
      const finger = touch.fingers.get(t.identifier);
      if (finger) Object.assign(finger, { x: t.clientX, y: t.clientY });
    }
    tellGame(heldByFingers());
    if (!leftToTheBrowser(event.target)) event.preventDefault();
  }

  // The sound is asked for again as the finger lifts: some browsers count a touch as the
  // player's action only then.
  function onTouchEnd(event) {
    resumeSound();
    for (const t of event.changedTouches) touch.fingers.delete(t.identifier);
    tellGame(heldByFingers());
    if (!leftToTheBrowser(event.target)) event.preventDefault();
  }

  function gamePadInUse() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const pad of pads) {
      if (!pad) continue;
      if (pad.buttons.some((b) => b.pressed)) return true;
      if (pad.axes.some((a) => Math.abs(a) > kPadStickLean)) return true;
    }
    return false;
  }

  function everyQuarterSecond() {
    showSoundState();
    if (!touch.ask.hidden && !backQuits()) showQuestion(false);  // the title was left
    if (!touch.layer.hidden && gamePadInUse()) hideTouchControls();
  }

  // After the first visit the service worker (service-worker.js) keeps the page's files, so the
  // game starts with no network. Asked for once the game runs, to leave the start to the game.
  function keepForOffline() {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("service-worker.js").catch(function () {});
  }

  // The game pauses on losing the focus only once it has had it: a page that starts with the
  // focus gets no focus event, so it is told once the game runs.
  function tellFocusOnceRunning() {
    if (!window.Module.nuinuiTicks) {
      requestAnimationFrame(tellFocusOnceRunning);
      return;
    }
    if (document.hasFocus()) window.dispatchEvent(new FocusEvent("focus"));
    gameStarted();
    keepForOffline();
  }

  function showEnd() {
    gameEnded = true;
    listRunsAtTheEnd();
    document.getElementById("over").style.display = "flex";
    document.getElementById("again").focus();
  }

  // --- The kept runs, and the links that share them ---
  // Every game played on the page is kept as a run (host/kept_runs.cpp) in kRunsFolder, which is
  // the browser's IndexedDB mounted before the program starts (Emscripten's IDBFS) and written
  // back whenever the program says the folder changed, and when the page is hidden or left. A run
  // travels as a link, #run=... in the address's fragment (never sent to a server): the run's
  // bytes packed, compressed ("deflate-raw") and written in base64url. A link opened, or a .run
  // file dropped onto the page, is written into kHandedFolder and handed to the game's viewer.
  const kRunsFolder = "/runs";  // platform/os/web/page_web.cpp
  const kHandedFolder = "/handed";
  const kRunsDependency = "nuinui-runs";
  const kLinkField = "run=";
  const kRunSuffix = ".run";
  const kRecordHead = "# nuinui ";  // the first line of every record and run
  // The most bytes of a run the page takes in (a dropped file, a link's inflated text): far more
  // than hours of play, far less than a page should hold for a link of a few kilobytes.
  const kLargestRun = 4 << 20;
  const kListedRuns = 5;  // the newest kept runs the end of the game offers to share
  const kNoteMs = 8000;
  // The packed form of a run's key lines: the game's key names in its key bits' order
  // (host/input_script.cpp), and the first byte of a link's inflated bytes saying which form
  // follows.
  const kKeyNames = ["up", "down", "left", "right", "shift", "ctrl"];
  const kAsText = 0;
  const kPacked = 1;

  // The browser's storage answers in a few milliseconds; one that does not answer (a page of the
  // same site held in the browser's back-and-forward cache in the middle of a reading) is not
  // waited for longer than this: the game starts with the runs of this visit alone.
  const kStorageWaitMs = 2000;

  const runs = {
    mounted: false,  // kRunsFolder is the browser's IndexedDB, not only this visit's memory
    unwritten: false,  // the folder has changed since it was last written back
    stored: new Set(),  // the paths the IndexedDB held at the last reading or writing
    writing: false,
    known: new Set(),  // the names in kRunsFolder when it was last looked at
    newest: null,  // the run the corner bar's link shares
    noteTimer: 0,
    held: null,  // the names of the locks other pages held at the start; null: not known
  };

  // --- The page's session record ---
  // The game writes the keys of this page's games into a session record of its own,
  // session-ID.record, ID random for each load of the page, and the page holds a lock of the
  // browser's named after it for as long as it is open (the tab closed or broken lets go of it).
  // At the next start the game plays again the records whose lock no page holds, in the game
  // itself, and keeps their games; another tab's record, still being played into, is left alone.
  // A browser without locks tells nothing of the other tabs: every record is then left alone,
  // and the page keeps none of its own (only the games that end are kept), so that records that
  // could never be played again do not pile up in the storage.
  const kRecordLockPrefix = "nuinui-record:";
  const pageId = Array.from(crypto.getRandomValues(new Uint8Array(8)), (b) => b.toString(16).padStart(2, "0")).join("");
  if (navigator.locks) {
    navigator.locks.request(kRecordLockPrefix + "session-" + pageId + ".record", () => new Promise(() => {}));
  }
  const recordHeld = (name) => runs.held === null || runs.held.has(kRecordLockPrefix + name);

  // The locks held now, read once before the program starts.
  function readHeldRecords(then) {
    if (!navigator.locks) return then();
    navigator.locks.query().then(
      (state) => { runs.held = new Set(state.held.map((lock) => lock.name)); },
      () => { runs.held = null; },
    ).then(then);
  }
  let gameStarted = null;  // resolves once the game has drawn its first frame
  const whenGameStarts = new Promise((resolve) => { gameStarted = resolve; });

  const fs = () => window.Module.FS;

  // --- Packing: a run's key lines ("1500 right,shift"), which are most of its bytes, as numbers:
  // the gaps between their ticks as variable-length integers, then their keys as one byte each.
  // The lines before the first key line (the version, the claims, the seed) stay as they are. A
  // text that does not come back byte for byte from its packed form travels as itself.
  function keyBitsOf(words) {
    if (words === "-") return 0;
    let bits = 0;
    for (const word of words.split(",")) {
      const at = kKeyNames.indexOf(word);
      if (at < 0) return -1;
      bits |= 1 << at;
    }
    return bits;
  }

  function keyWordsOf(bits) {
    const words = kKeyNames.filter((_, at) => (bits & (1 << at)) !== 0);
    return words.length === 0 ? "-" : words.join(",");
  }

  function pushNumber(out, n) {
    while (n >= 128) {
      out.push((n % 128) | 128);
      n = Math.floor(n / 128);
    }
    out.push(n);
  }

  function readNumber(bytes, at) {
    let n = 0;
    for (let scale = 1; ; scale *= 128) {
      if (at.n >= bytes.length || scale > 2 ** 49) throw new Error("cut short");
      const b = bytes[at.n++];
      n += (b & 127) * scale;
      if (b < 128) return n;
    }
  }

  function packRun(text) {
    const lines = text.split("\n");
    if (lines.pop() !== "") return null;  // a run ends with its last line's line feed
    let first = lines.findIndex((line) => /^[0-9]/.test(line));
    if (first < 0) first = lines.length;
    const head = new TextEncoder().encode(lines.slice(0, first).map((l) => l + "\n").join(""));
    const gaps = [];
    const keys = [];
    let tick = 0;
    for (const line of lines.slice(first)) {
      const m = /^([0-9]{1,15}) (\S+)$/.exec(line);
      const bits = m ? keyBitsOf(m[2]) : -1;
      if (bits < 0 || Number(m[1]) <= tick) return null;
      gaps.push(Number(m[1]) - tick);
      keys.push(bits);
      tick = Number(m[1]);
    }
    const out = [kPacked];
    pushNumber(out, head.length);
    out.push(...head);
    pushNumber(out, gaps.length);
    for (const gap of gaps) pushNumber(out, gap);
    out.push(...keys);
    const packed = new Uint8Array(out);
    return unpackRun(packed) === text ? packed : null;
  }

  function unpackRun(packed) {
    const at = { n: 1 };
    const headLength = readNumber(packed, at);
    if (at.n + headLength > packed.length) throw new Error("cut short");
    let text = new TextDecoder("utf-8", { fatal: true }).decode(packed.subarray(at.n, at.n + headLength));
    at.n += headLength;
    const count = readNumber(packed, at);
    const gaps = [];
    for (let n = 0; n < count; n++) gaps.push(readNumber(packed, at));
    if (at.n + count !== packed.length) throw new Error("cut short");
    let tick = 0;
    for (let n = 0; n < count; n++) {
      tick += gaps[n];
      text += tick + " " + keyWordsOf(packed[at.n + n]) + "\n";
    }
    return text;
  }

  // The bytes through a compression stream, stopped past kLargestRun.
  async function through(bytes, stream) {
    const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > kLargestRun + 1) {
        reader.cancel().catch(() => {});
        throw new Error("too large");
      }
      parts.push(value);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }

  function toBase64Url(bytes) {
    let binary = "";
    for (let n = 0; n < bytes.length; n += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(n, n + 0x8000));
    }
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  function fromBase64Url(code) {
    if (!/^[A-Za-z0-9_-]*$/.test(code) || code.length % 4 === 1) throw new Error("not base64url");
    const binary = atob(code.replace(/-/g, "+").replace(/_/g, "/"));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  // A run's bytes as the code after #run=.
  async function encodeRun(bytes) {
    let text = null;
    try { text = new TextDecoder("utf-8", { fatal: true }).decode(bytes); } catch (e) { /* bytes */ }
    const packed = text === null ? null : packRun(text);
    const plain = new Uint8Array(bytes.length + 1);
    plain[0] = kAsText;
    plain.set(bytes, 1);
    return toBase64Url(await through(packed || plain, new CompressionStream("deflate-raw")));
  }

  // The run's bytes from the code after #run=; throws for a code that is damaged or cut short,
  // or whose text is no record of this game.
  async function decodeRun(code) {
    const inflated = await through(fromBase64Url(code), new DecompressionStream("deflate-raw"));
    let bytes = null;
    if (inflated[0] === kPacked) bytes = new TextEncoder().encode(unpackRun(inflated));
    else if (inflated[0] === kAsText) bytes = inflated.subarray(1);
    else throw new Error("no form of a run");
    if (!isRecord(bytes)) throw new Error("not a record");
    return bytes;
  }

  function isRecord(bytes) {
    if (bytes.length > kLargestRun) return false;
    const head = new TextDecoder().decode(bytes.subarray(0, kRecordHead.length));
    return head === kRecordHead;
  }

  const linkOf = (code) => location.origin + location.pathname + "#" + kLinkField + code;

  // --- The note at the foot of the page: a link that cannot be read, a link copied. ---
  function showNote(ja, en) {
    const note = document.getElementById("note");
    note.querySelector("[lang=ja]").textContent = ja;
    note.querySelector("[lang=en]").textContent = en;
    note.hidden = false;
    clearTimeout(runs.noteTimer);
    runs.noteTimer = setTimeout(() => { note.hidden = true; }, kNoteMs);
  }

  // --- The runs folder ---
  // Before the program starts: the browser's IndexedDB read into kRunsFolder. A browser that
  // refuses its storage (turned off, a private window) leaves the folder to this visit's memory.
  function mountRunsFolder() {
    const files = fs();
    files.mkdir(kRunsFolder);
    files.mkdir(kHandedFolder);
    const idbfs = files.filesystems && files.filesystems.IDBFS;
    if (!idbfs) return;
    window.Module.addRunDependency(kRunsDependency);
    let timer = 0;
    // Once only: a reading that answers after the wait is never written back over, so that
    // nothing it would have brought in is taken out of the storage.
    const done = (error) => {
      if (timer === null) return;
      clearTimeout(timer);
      timer = null;
      runs.mounted = !error;
      runs.stored = new Set(runs.mounted ? folderPaths() : []);
      listRuns();
      readHeldRecords(() => window.Module.removeRunDependency(kRunsDependency));
    };
    timer = setTimeout(() => done(new Error("no answer")), kStorageWaitMs);
    try {
      files.mount(idbfs, {}, kRunsFolder);
      files.syncfs(true, done);
    } catch (error) {
      done(error);
    }
  }

  // The paths of the folder's files, as the IndexedDB names them.
  const folderPaths = () => keptRunNames(() => true).map((name) => kRunsFolder + "/" + name);

  const isOtherPagesRecord = (file) => /\/session-[^/]*\.record$/.test(file) &&
                                       file !== kRunsFolder + "/session-" + pageId + ".record";

  const isThere = (file) => {
    try { return fs().analyzePath(file).exists; } catch (e) { return false; }
  };

  // Writing the folder back makes the IndexedDB hold what the folder holds. The runs another page
  // of the game (another tab) kept meanwhile are in the storage but not in this folder: they are
  // brought in first, so that writing back takes out of the storage only what this page took out
  // of its folder (the runs beyond the bound). runs.stored: the paths the storage held at the last
  // reading or writing. Another page's session record follows the storage: brought in again when
  // it is newer there (its page wrote it back since), so that this page never writes an older one
  // over it, and taken out of the folder when it has gone from the storage (a page started since
  // has kept its games), so that it is not written back to be kept twice.
  function bringInOtherPagesRuns(done) {
    const idbfs = fs().filesystems.IDBFS;
    const mount = fs().lookupPath(kRunsFolder).node.mount;
    idbfs.getRemoteSet(mount, (error, remote) => {
      if (error) return done(error);
      const time = (t) => new Date(t).getTime();
      for (const p of folderPaths()) {
        if (isOtherPagesRecord(p) && runs.stored.has(p) && !(p in remote.entries)) fs().unlink(p);
      }
      const newerThere = (p) => isOtherPagesRecord(p) && isThere(p) &&
                                time(remote.entries[p].timestamp) > time(fs().stat(p).mtime);
      const others = Object.keys(remote.entries).filter((p) => (!runs.stored.has(p) && !isThere(p)) || newerThere(p));
      if (others.length === 0) return done(null);
      const store = remote.db.transaction([idbfs.DB_STORE_NAME], "readonly").objectStore(idbfs.DB_STORE_NAME);
      let left = others.length;
      for (const other of others) {
        idbfs.loadRemoteEntry(store, other, (loadError, entry) => {
          if (!loadError && entry) idbfs.storeLocalEntry(other, entry, () => {});
          if (--left === 0) done(null);
        });
      }
    });
  }

  // The folder written back to the IndexedDB when it has changed, one writing at a time. Nothing
  // is begun for a folder that is written already: a page that is hidden or left with a writing
  // in hand could hold up the next page's reading.
  function keepRunsLasting() {
    if (!runs.mounted || !runs.unwritten || runs.writing) return;
    runs.writing = true;
    runs.unwritten = false;
    const written = (error) => {
      runs.writing = false;
      if (error) {
        runs.unwritten = true;
        return;
      }
      runs.stored = new Set(folderPaths());
      window.Module.nuinuiRunsWritten += 1;
      listRuns();
      if (runs.unwritten) keepRunsLasting();
    };
    try {
      bringInOtherPagesRuns((error) => (error ? written(error) : fs().syncfs(false, written)));
    } catch (error) {
      written(error);
    }
  }

  function keptRunNames(kept = (name) => name.endsWith(kRunSuffix)) {
    try {
      return fs().readdir(kRunsFolder).filter((name) => name !== "." && name !== ".." && kept(name)).sort();
    } catch (e) {
      return [];
    }
  }

  // A name new since the last look is the run just kept; at the start, the newest of the folder
  // (a run's name starts with its time).
  function listRuns() {
    const names = keptRunNames();
    const fresh = names.filter((name) => !runs.known.has(name));
    runs.known = new Set(names);
    if (fresh.length > 0) runs.newest = fresh[fresh.length - 1];
    else if (!runs.known.has(runs.newest)) runs.newest = names.length > 0 ? names[names.length - 1] : null;
    document.getElementById("share").hidden = runs.newest === null;
  }

  function onRunsChanged() {
    runs.unwritten = true;
    listRuns();
    keepRunsLasting();
  }

  // --- Sharing ---
  async function runLink(name) {
    return linkOf(await encodeRun(fs().readFile(kRunsFolder + "/" + name)));
  }

  // The clipboard, else the link shown selected for the player to copy.
  async function copyLink(name) {
    let link = null;
    try {
      link = await runLink(name);
      await navigator.clipboard.writeText(link);
      showNote("リンクをコピーしました。", "Link copied.");
    } catch (error) {
      if (link === null) {
        showNote("この記録のリンクを作れません。", "This run's link cannot be made.");
        return;
      }
      const box = document.getElementById("linkbox");
      const field = document.getElementById("linktext");
      field.value = link;
      box.hidden = false;
      field.focus();
      field.select();
    }
  }

  // The end of the game offers the newest kept runs, each with its link.
  function listRunsAtTheEnd() {
    const list = document.getElementById("kept");
    const names = keptRunNames().reverse().slice(0, kListedRuns);
    list.replaceChildren();
    for (const name of names) {
      const item = document.createElement("li");
      const label = document.createElement("span");
      label.textContent = name.slice(0, -kRunSuffix.length);
      const button = document.createElement("button");
      button.textContent = lang === "en" ? "リンクをコピー / Copy link" : "リンクをコピー";
      button.setAttribute("aria-label", button.textContent + ": " + label.textContent);
      button.addEventListener("click", () => copyLink(name));
      item.append(label, button);
      list.append(item);
    }
    document.getElementById("keptruns").hidden = names.length === 0;
  }

  // --- Runs handed to the game: a link opened, a file dropped ---
  // The game has ended (the page says so): the run goes on in a fresh start of the page, as a link.
  let gameEnded = false;

  async function handOver(bytes, name, how) {
    if (gameEnded) {
      history.replaceState(null, "", "#" + kLinkField + await encodeRun(bytes));
      location.reload();
      return;
    }
    await whenGameStarts;
    const path = kHandedFolder + "/" + name;
    fs().writeFile(path, bytes);
    const handed = window.Module.ccall("nuinui_open_run", "number", ["string"], [path]) === 1;
    window.Module.nuinuiHandedRuns.push({ path, how, handed });
  }

  async function openLinkInAddress() {
    const hash = location.hash.slice(1);
    if (!hash.startsWith(kLinkField)) return;
    let bytes = null;
    try {
      bytes = await decodeRun(hash.slice(kLinkField.length));
    } catch (error) {
      showNote("このリンクの記録は読めません。壊れているか、途中で切れています。",
               "This link's run cannot be read: it is damaged or cut short.");
      return;
    }
    await handOver(bytes, "link" + kRunSuffix, "link");
  }

  // Only a file's last name part, in the characters a run's name has.
  const handedName = (name) => name.replace(/^.*[\\/]/, "").replace(/[^A-Za-z0-9._-]/g, "_");

  function onDragOver(event) {
    if (!event.dataTransfer || !Array.from(event.dataTransfer.types).includes("Files")) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
  }

  async function onDrop(event) {
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (!file) return;
    event.preventDefault();
    const bytes = file.size <= kLargestRun && file.name.endsWith(kRunSuffix)
                ? new Uint8Array(await file.arrayBuffer()) : null;
    if (bytes === null || !isRecord(bytes)) {
      showNote("置かれたファイルは記録（.run）ではありません。",
               "The file dropped is not a run (.run).");
      return;
    }
    await handOver(bytes, handedName(file.name), "drop");
  }

  const lang = chooseLanguage();
  setUpLanguageLink(lang);
  showEnglish(lang);
  if (touch.used) layOutForTouch(); else fit();
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);
  window.addEventListener("keydown", onKeyDown, true);
  window.addEventListener("keyup", onKeyUp, true);
  window.addEventListener("mousedown", resumeSound, true);
  const active = { passive: false };
  document.addEventListener("touchstart", onTouchStart, active);
  document.addEventListener("touchmove", onTouchMove, active);
  document.addEventListener("touchend", onTouchEnd, active);
  document.addEventListener("touchcancel", onTouchEnd, active);
  // Safari's pinch zoom, which it allows whatever the page says.
  document.addEventListener("gesturestart", function (event) { event.preventDefault(); });
  document.addEventListener("contextmenu", function (event) {
    if (touch.used) event.preventDefault();
  });
  window.addEventListener("blur", letGoOfEverything);
  document.addEventListener("visibilitychange", onVisibility);
  document.getElementById("full").addEventListener("click", function (event) {
    event.currentTarget.blur();
    toggleFullscreen();
  });
  document.getElementById("again").addEventListener("click", function () { location.reload(); });
  // (the click's mousedown has already asked for the sound)
  document.getElementById("sound").addEventListener("click", function (event) {
    event.currentTarget.blur();
  });
  document.getElementById("pause").addEventListener("click", function (event) {
    event.currentTarget.blur();
    pressPause();
  });
  setInterval(everyQuarterSecond, kSoundCheckMs);
  window.addEventListener("pagehide", keepRunsLasting);
  window.addEventListener("hashchange", openLinkInAddress);
  document.addEventListener("dragover", onDragOver);
  document.addEventListener("drop", onDrop);
  document.getElementById("share").addEventListener("click", function (event) {
    event.currentTarget.blur();
    if (runs.newest !== null) copyLink(runs.newest);
  });
  document.getElementById("linkclose").addEventListener("click", function (event) {
    event.currentTarget.blur();
    document.getElementById("linkbox").hidden = true;
  });
  // The link's coding, for checking it beside the game (tests/web/run_checks.mjs).
  window.nuinuiRunLink = { encode: encodeRun, decode: decodeRun };

  const trace = [];
  window.Module = {
    canvas: canvas,
    arguments: gameArguments(lang),
    nuinuiTicks: 0,
    nuinuiTrace: trace,
    print: params.get("trace") === "1" ? function (text) { trace.push(text); }
                                       : function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onExit: showEnd,
    preRun: [mountRunsFolder],
    nuinuiRunsChanged: onRunsChanged,
    // The name of this page's session record, session-ID.record; none where the page cannot
    // tell another tab's record from a left-over one (no locks, or their state unread).
    nuinuiPageId: () => (runs.held === null ? "" : pageId),
    nuinuiRecordHeld: recordHeld,
    // The records page of the options screen: the link of a kept run, by its path in the game.
    nuinuiCopyRunLink: (path) => copyLink(path.slice(path.lastIndexOf("/") + 1)),
    nuinuiRunsWritten: 0,  // how many times the runs folder reached the IndexedDB
    nuinuiHandedRuns: [],  // the runs handed to the game: { path, how: "link" or "drop", handed }
  };
  requestAnimationFrame(tellFocusOnceRunning);
  openLinkInAddress();
  window.focus();
})();
