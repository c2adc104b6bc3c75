// The page scripts' emulation as far as the engine goes (emulation.mjs), with no browser: the
// errors are puppeteer's own classes with the messages puppeteer gives them, the page a stand-in
// that refuses or takes the viewport as a browser would.
//   node --test emulation_test.mjs            (after npm ci)
import assert from "node:assert/strict";
import { test } from "node:test";
import { ProtocolError, TimeoutError, UnsupportedOperation } from "puppeteer-core";

import { refusedCommand, setViewportAsFarAsItGoes, skippedNote } from "./emulation.mjs";

// A protocol error as puppeteer makes it from a browser's answer: labelled with the command.
function protocolError(command, answer) {
  const error = new ProtocolError();
  error.message = `Protocol error (${command}): ${answer}`;
  return error;
}

const kOrientation = "emulation.setScreenOrientationOverride";
// Firefox's answer to a command it does not know, as puppeteer passes it on.
const kFirefoxUnknown = `unknown command ${kOrientation} ` +
                        "RemoteError@chrome://remote/content/shared/RemoteError.sys.mjs:8:8";

test("refused commands are told from other errors", () => {
  const cases = [
    { name: "BiDi's unknown command (Firefox ESR 140)",
      error: protocolError(kOrientation, kFirefoxUnknown),
      command: kOrientation },
    { name: "BiDi's unsupported operation",
      error: protocolError("emulation.setTouchOverride", "unsupported operation Not supported"),
      command: "emulation.setTouchOverride" },
    { name: "the DevTools protocol's missing method",
      error: protocolError("Emulation.setTouchEmulationEnabled",
                           "'Emulation.setTouchEmulationEnabled' wasn't found"),
      command: "Emulation.setTouchEmulationEnabled" },
    { name: "puppeteer's own unsupported call", error: new UnsupportedOperation("Not supported"),
      command: "a call puppeteer cannot make" },
    { name: "another protocol error", error: protocolError(kOrientation, "no such frame"),
      command: null },
    { name: "a time-out", error: new TimeoutError("Waiting failed"), command: null },
    { name: "the same words outside the protocol", error: new Error("unknown command"),
      command: null },
    { name: "no error at all", error: undefined, command: null },
  ];
  for (const c of cases) assert.equal(refusedCommand(c.error), c.command, c.name);
});

// A page whose setViewport fails as `refusal` says, and whose window has taken the size once
// it has been looked at `lookedBeforeTaken` times (never, when Infinity).
function standInPage(refusal, lookedBeforeTaken, shown = [844, 390, 3]) {
  let looks = 0;
  return {
    setViewport: async () => { if (refusal) throw refusal; },
    evaluate: async () => (looks++ >= lookedBeforeTaken ? shown : [800, 600, 1]),
    looks: () => looks,
  };
}

const kPhone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                 isLandscape: true };
const kRefused = () => protocolError(kOrientation, kFirefoxUnknown);

test("an engine that knows every command: the viewport is set, with no note", async () => {
  const printed = [];
  const page = standInPage(null, 0);
  await setViewportAsFarAsItGoes(page, kPhone, "firefox", { print: (l) => printed.push(l) });
  assert.deepEqual(printed, []);
  assert.equal(page.looks(), 0);
});

test("a refused orientation: a note naming engine and command, then the size awaited", async () => {
  const printed = [];
  const page = standInPage(kRefused(), 2);
  await setViewportAsFarAsItGoes(page, kPhone, "firefox", { print: (l) => printed.push(l) });
  assert.deepEqual(printed, [skippedNote("firefox", kOrientation)]);
  assert.match(printed[0], /^skip {2}the screen's orientation emulated: firefox cannot make emulation\.setScreenOrientationOverride;/);
  assert.equal(page.looks(), 3, "looked until the size had taken");
  await setViewportAsFarAsItGoes(standInPage(kRefused(), 0), kPhone, "firefox",
                                 { print: (l) => printed.push(l) });
  assert.equal(printed.length, 1, "noted once a run");
});

test("a refused orientation and a size that never takes: a failure", async () => {
  const page = standInPage(kRefused(), Infinity);
  await assert.rejects(setViewportAsFarAsItGoes(page, kPhone, "an older firefox",
                                                { print: () => {}, waitMs: 200 }),
                       /the viewport 844 x 390 x 3 did not take: 800 x 600 x 1/);
});

test("any other error of setViewport is a failure, with no note", async () => {
  const printed = [];
  const page = standInPage(protocolError("browsingContext.setViewport", "no such frame"), 0);
  await assert.rejects(setViewportAsFarAsItGoes(page, kPhone, "firefox",
                                                { print: (l) => printed.push(l) }),
                       /no such frame/);
  assert.deepEqual(printed, []);
});
