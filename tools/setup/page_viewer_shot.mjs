// The README's picture of a run watched on the page: the page of the web build served, the run
// handed to it as a shared link or a dropped file hands it (written into the page's files and
// given to the game), the viewer paused, and the page photographed.
//   node tools/setup/page_viewer_shot.mjs WEB-BUILD-FOLDER RUN OUT.png
import { readFileSync } from "node:fs";
import { launchChromium, sleep, startServer, waitForTicks } from "../../tests/web/page_support.mjs";

const [folder, runFile, out] = process.argv.slice(2);
const port = 8797;
const server = await startServer(folder, port);
const browser = await launchChromium(960, 600);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 960, height: 600, deviceScaleFactor: 1 });
  await page.goto(`http://127.0.0.1:${port}/`, { waitUntil: "load" });
  await waitForTicks(page, 1, 10000);
  await page.evaluate((bytes) => {
    window.Module.FS.mkdirTree("/handed");
    window.Module.FS.writeFile("/handed/shared.run", new Uint8Array(bytes));
    window.Module.ccall("nuinui_open_run", "number", ["string"], ["/handed/shared.run"]);
  }, [...readFileSync(runFile)]);
  await sleep(500);
  for (const key of ["Space", "End", "ArrowLeft", "ArrowLeft", "ArrowLeft"]) {
    await page.keyboard.press(key);
    await sleep(200);
  }
  await sleep(800);
  await page.screenshot({ path: out });
} finally {
  await browser.close();
  server.kill();
}
