// A page session recorded and replayed: the page is played by keys for a while (the sound
// question, walking, the lifts, the elevator), paused, and its recording saved twice, by the
// "Save recording" button (downloaded) and by Ctrl+S (the browser may hold a second download
// back, so the text the page offered is compared); both must be the same, and
// botlab-sim --replay must end on the page's picture, pixel for pixel.
//
//   node recording.js  runs this check alone (the paths as for test.js);
//   BOTLAB_WEB_RECORD_SECONDS sets how long the keys are played (20);
//   BOTLAB_WEB_RECORD_EVERY=S also pauses every S seconds of it, saves the recording there
//   and holds its replay against the picture of that moment.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { PNG } from "pngjs";

import { check, freshPage, sleep } from "./checks.js";
import { canvasFrame, launch, serve } from "./page.js";

// Files `dir` holds once `count` downloads have finished (no partial ones left).
async function downloaded(dir, count, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const names = fs.readdirSync(dir).sort();
    if (names.length >= count && !names.some((n) => n.endsWith(".crdownload"))) return names;
    if (Date.now() > end) throw new Error(`${names.length} of ${count} downloads in ${seconds} s`);
    await sleep(200);
  }
}

export async function recordingChecks(t) {
  const seconds = Number(process.env.BOTLAB_WEB_RECORD_SECONDS || 20);
  const { page, context } = await freshPage(t);
  const downloads = fs.mkdtempSync(path.join(t.work, "downloads-"));
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior",
                 { behavior: "allow", downloadPath: downloads, browserContextId: context.id });
  await page.goto(t.url, { waitUntil: "load" });
  await page.waitForFunction(() => window.botlab.firstFrameMs !== null, { timeout: 60000 });
  await sleep(2000);
  await page.keyboard.press("Enter");  // past the robot show
  await sleep(3000);
  await page.keyboard.press("KeyN");   // no sound
  await sleep(30000);                  // the round's opening
  const moves = ["ArrowRight", "ArrowRight", "Digit3", "KeyA", "ArrowLeft", "ArrowLeft", "KeyB",
                 "ArrowUp", "ArrowDown", "Tab", "ArrowRight", "Digit0", "KeyC", "ArrowLeft", "KeyW",
                 "Enter"];
  const every = Number(process.env.BOTLAB_WEB_RECORD_EVERY || 0) * 1000;
  const moments = [];  // [picture, recording] at each pause on the way
  const end = Date.now() + seconds * 1000;
  let nextMoment = every > 0 ? Date.now() + every : Infinity;
  for (let i = 0; Date.now() < end; i++) {
    await page.keyboard.press(moves[i % moves.length]);
    await sleep(400);
    if (Date.now() >= nextMoment) {
      nextMoment += every;
      await page.keyboard.press("Pause");
      await sleep(1500);
      const picture = await canvasFrame(page);
      const text = await page.evaluate(() => {
        window.botlab.lastRecording = null;
        Module._BotlabSaveRecording();
        return window.botlab.lastRecording;
      });
      moments.push([picture, text]);
      await page.keyboard.press("Pause");
    }
  }
  // Paused, the picture stands; both ways of saving give the recording of this moment.
  await page.keyboard.press("Pause");
  await sleep(1500);
  const frame = await canvasFrame(page);
  await page.click("#save-recording");
  await downloaded(downloads, 1);
  const byButton = await page.evaluate(() => window.botlab.lastRecording);
  await page.evaluate(() => { window.botlab.lastRecording = null; });
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyS");
  await page.keyboard.up("Control");
  await sleep(1000);
  const byKey = await page.evaluate(() => window.botlab.lastRecording);
  check(byKey !== null, "Ctrl+S saved no recording");
  check(byKey === byButton, "the button and Ctrl+S saved different recordings");
  const names = await downloaded(downloads, 1);
  check(names.every((n) => /^botlab-\d{8}-\d{6}( \(\d\))?\.rec$/.test(n)),
        `the recordings are named ${names.join(", ")}`);
  const texts = names.map((n) => fs.readFileSync(path.join(downloads, n), "utf8"));
  check(texts.every((text) => text === byButton), "a download is not the recording saved");
  check(texts[0].startsWith("BotLab recording 1\n"), "the download is no recording");
  check(/\nhost page\n/.test(texts[0]), "the recording does not say it is the page's");
  const lastPlayed = [...texts[0].matchAll(/\nc \d+ ([\d.]+)/g)].pop();
  console.log(`recording: ${texts[0].length} bytes for ${lastPlayed ? lastPlayed[1] : 0} s`);

  // The simulator plays each to the page's picture of its moment.
  moments.push([frame, texts[0]]);
  for (const [k, [picture, text]] of moments.entries()) {
    const file = path.join(t.work, `recording-${k}.rec`);
    fs.writeFileSync(file, text);
    const final = path.join(t.work, `recording-${k}.png`);
    const run = spawnSync(t.simPath, ["--data", t.dataDir, "--replay", file, "--final-shot", final],
                          { encoding: "utf8" });
    check(run.status === 0, `botlab-sim --replay ended with ${run.status}: ${run.stderr}`);
    const png = PNG.sync.read(fs.readFileSync(final));
    check(png.width === picture.width && png.height === picture.height,
          "the replay's picture's size");
    let differ = 0;
    for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) {
      if (png.data[i] !== picture.rgb[j] || png.data[i + 1] !== picture.rgb[j + 1] ||
          png.data[i + 2] !== picture.rgb[j + 2]) {
        differ++;
      }
    }
    if (differ > 0 && t.shots) fs.copyFileSync(final, path.join(t.shots, `recording-${k}.png`));
    check(differ === 0, `the replay of moment ${k} differs from the page's picture in ${differ} pixels`);
  }
  if (moments.length > 1) console.log(`recording: ${moments.length} moments replayed to the page's pictures`);
  await context.close();
}

// Alone: `node recording.js`.
if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
  const fromRepo = (p) => path.resolve(repo, p);
  const webDir = fromRepo(process.env.BOTLAB_WEB_DIR || "build-web/site");
  const { server, url } = await serve(webDir, Number(process.env.BOTLAB_WEB_PORT || 0));
  const chromium = await launch();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "botlab-web-"));
  const t = { browser: chromium.browser, url: `${url}?seed=3`, problems: [], work, shots: null,
              simPath: fromRepo(process.env.BOTLAB_SIM || "build/botlab-sim"),
              dataDir: fromRepo(process.env.BOTLAB_DATA || "build") };
  try {
    await recordingChecks(t);
    check(t.problems.length === 0, "the page reported:\n  " + t.problems.join("\n  "));
    console.log("recording check passed");
  } catch (e) {
    console.error("recording check failed: " + (e.stack || e));
    process.exitCode = 1;
  } finally {
    await chromium.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}
