// The page around the game: the options from the address, the picture scaled by whole
// multiples, the keys the browser keeps, fullscreen, the sound's start and the end of the game.
(function () {
  "use strict";
  const kWidth = 640;
  const kHeight = 480;
  const kLangKey = "nuinui-lang";
  const kPilots = ["easy", "normal", "hard"];
  const kSoundCheckMs = 250;

  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const page = document.documentElement;

  // ?lang=en or ?lang=ja is remembered for the next visit.
  function chooseLanguage() {
    const asked = params.get("lang");
    if (asked === "en" || asked === "ja") {
      try { localStorage.setItem(kLangKey, asked); } catch (e) { /* private mode */ }
      return asked;
    }
    try { return localStorage.getItem(kLangKey) === "en" ? "en" : "ja"; } catch (e) { return "ja"; }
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
    return args;
  }

  // In English the page's own texts keep their Japanese and show the English beside it.
  function showEnglish(lang) {
    for (const english of document.querySelectorAll("[lang=en]")) english.hidden = lang !== "en";
    if (lang !== "en") return;
    for (const button of document.querySelectorAll("[data-en]")) {
      const label = button.title + " / " + button.dataset.en;
      button.title = label;
      button.setAttribute("aria-label", label);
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

  // The largest whole multiple of the picture that fits, counted in the display's pixels.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / kWidth,
                                                  window.innerHeight * ratio / kHeight)));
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
  function onKeyDown(event) {
    resumeSound();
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

  // The game pauses on losing the focus only once it has had it: a page that starts with the
  // focus gets no focus event, so it is told once the game runs.
  function tellFocusOnceRunning() {
    if (!window.Module.nuinuiTicks) {
      requestAnimationFrame(tellFocusOnceRunning);
      return;
    }
    if (document.hasFocus()) window.dispatchEvent(new FocusEvent("focus"));
  }

  function showEnd() {
    document.getElementById("over").style.display = "flex";
    document.getElementById("again").focus();
  }

  const lang = chooseLanguage();
  setUpLanguageLink(lang);
  showEnglish(lang);
  fit();
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);
  window.addEventListener("keydown", onKeyDown, true);
  window.addEventListener("keyup", onKeyUp, true);
  window.addEventListener("mousedown", resumeSound, true);
  window.addEventListener("touchstart", resumeSound, true);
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
  setInterval(showSoundState, kSoundCheckMs);

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(lang),
    nuinuiTicks: 0,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onExit: showEnd,
  };
  requestAnimationFrame(tellFocusOnceRunning);
  window.focus();
})();
