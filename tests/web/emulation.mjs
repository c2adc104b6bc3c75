// The page's emulated screen as far as the engine can make it. An older engine does not know
// every emulation command of its protocol (Firefox ESR 140 has no
// emulation.setScreenOrientationOverride, which puppeteer sends over WebDriver BiDi with every
// viewport): what it cannot make is skipped with a note naming the engine and the command, and
// the checks go on without it. Any other error is a failure as before. No import of puppeteer,
// so that node's test runner can try it on its own (emulation_test.mjs).

// The command the browser refused as unknown or unsupported, or null when the error is anything
// else. Puppeteer labels a protocol error with its command: "Protocol error (COMMAND): ...";
// its own UnsupportedOperation is what it throws for a call it cannot make over the protocol.
export function refusedCommand(error) {
  if (!error || typeof error !== "object") return null;
  const message = String(error.message || "");
  const labelled = /^Protocol error \(([^)]+)\)/.exec(message);
  if (error.name === "UnsupportedOperation") return labelled ? labelled[1] : "a call puppeteer cannot make";
  if (error.name !== "ProtocolError") return null;
  // WebDriver BiDi's "unknown command" and "unsupported operation", and the DevTools
  // protocol's "'Domain.method' wasn't found".
  if (!/unknown command|unsupported operation|wasn't found/i.test(message)) return null;
  return labelled ? labelled[1] : "an unnamed command";
}

// What each optional command emulates, for the note.
const kEmulates = {
  "emulation.setScreenOrientationOverride": "the screen's orientation",
  "emulation.setTouchOverride": "a touch screen",
  "Emulation.setTouchEmulationEnabled": "a touch screen",
};

// The note for what is skipped because the engine cannot make a command.
export function skippedNote(engine, command) {
  const what = kEmulates[command] ? `${kEmulates[command]} emulated` : `what ${command} emulates`;
  return `skip  ${what}: ${engine} cannot make ${command}; the other checks go on without it`;
}

// Each engine's refusal of a command is noted once a run, not at every page.
const noted = new Set();

const kViewportLookMs = 50;

// page.setViewport, and when the engine refuses one of the commands it is made of (the screen's
// orientation, the touch points), the note printed and the size and pixel ratio awaited on
// their own: the checks need those, and the engine has them as a command of their own.
export async function setViewportAsFarAsItGoes(page, viewport, engine,
                                               { print = console.log, waitMs = 5000 } = {}) {
  try {
    await page.setViewport(viewport);
    return;
  } catch (error) {
    const command = refusedCommand(error);
    if (!command) throw error;
    if (!noted.has(`${engine} ${command}`)) print(skippedNote(engine, command));
    noted.add(`${engine} ${command}`);
  }
  const wanted = [viewport.width, viewport.height, viewport.deviceScaleFactor || 1];
  const end = Date.now() + waitMs;
  for (;;) {
    const shown = await page.evaluate(() => [window.innerWidth, window.innerHeight,
                                             window.devicePixelRatio]);
    if (shown.every((value, i) => value === wanted[i])) return;
    if (Date.now() > end) {
      throw new Error(`the viewport ${wanted.join(" x ")} did not take: ${shown.join(" x ")}`);
    }
    await new Promise((resolve) => setTimeout(resolve, kViewportLookMs));
  }
}
