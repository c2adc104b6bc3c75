// The page around the game: the options from the address, the picture scaled to fit, the keys
// the browser keeps, fullscreen, the sound's start, the touch controls, the offline copy and the
// end of the game.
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

  // Ahead of the game's own handler: F11 and F12 stay the browser's, Alt+Enter is fullscreen.
  // A key the player presses puts the touch controls away.
  function onKeyDown(event) {
    resumeSound();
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
    if (event.key === "F11" || event.key === "F12" || (event.key === "Enter" && event.altKey)) {
      event.stopImmediatePropagation();
    }
  }

  // A hidden page pauses the game as a window that loses the focus does.
  function onVisibility() {
    if (document.hidden) window.dispatchEvent(new FocusEvent("blur"));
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
    return target.closest && target.closest("#bar, #over") !== null &&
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
    keepForOffline();
  }

  function showEnd() {
    document.getElementById("over").style.display = "flex";
    document.getElementById("again").focus();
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
  };
  requestAnimationFrame(tellFocusOnceRunning);
  window.focus();
})();
