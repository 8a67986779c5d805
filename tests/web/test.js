// Checks the page's HTML with the Nu Html Checker (vnu-jar, on Java), then plays the browser
// build in a headless Chromium and holds it against the simulator:
//   the sound question equals botlab-sim --seed 3 pixel for pixel (the world stands still),
//   and Alt+Enter leaves it standing; after "n" the play-field's fixed parts (frame, labels,
//   shaft, stock) equal the simulator's; a digit moves the car with the player, an arrow
//   walks the player, a held arrow repeats; Tab, Space, Backspace and the arrows neither
//   scroll the page nor move the focus; Esc brings " Build another (Y/n)?" and "n" ends the
//   program; a damaged data file shows the simulator's error screen; with ?demo=1 the
//   autopilot plays under its banner until the first key, which only takes over. The page
//   must need no network once loaded and report no console error and no uncaught exception.
// Then the checks of checks.js: pause, touch, the failure messages, the sound against the
// simulator's WAV, the deployed site and the page's manners; and of recording.js: a session
// played by keys, saved by "Save recording" and Ctrl+S, replayed by the simulator.
// It reports the transfer size (at most 1 MB) and the time from load to the first frame.
//
// Paths, relative to the repository unless absolute: BOTLAB_WEB_DIR (build-web), BOTLAB_SIM
// (build/botlab-sim), BOTLAB_DATA (build, the folder of BOTLAB.DAT); the browser is
// BOTLAB_CHROMIUM or chromium on the PATH.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { PNG } from "pngjs";

import { accessibilityChecks, deployChecks, failureMessages, freshPage, mannerChecks, pauseChecks,
         soundChecks, touchAgainstKeys, touchLayouts, touchPageKeys } from "./checks.js";
import { canvasFrame, launch, serve } from "./page.js";
import { recordingChecks } from "./recording.js";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const fromRepo = (p) => path.resolve(repo, p);
const webDir = fromRepo(process.env.BOTLAB_WEB_DIR || "build-web/site");
const simPath = fromRepo(process.env.BOTLAB_SIM || "build/botlab-sim");
const dataDir = fromRepo(process.env.BOTLAB_DATA || "build");
const kMaxTransferBytes = 1e6;
const kSeed = 3;

// ---- The simulator's frames ------------------------------------------------------------------

const work = fs.mkdtempSync(path.join(os.tmpdir(), "botlab-web-"));

function simulate(name, keys, until, shotSeconds = []) {
  const keysFile = path.join(work, name + ".keys");
  fs.writeFileSync(keysFile, keys + "\n");
  const args = ["--seed", String(kSeed), "--data", dataDir, "--keys", keysFile,
                "--until", String(until)];
  const files = shotSeconds.map((s) => path.join(work, `${name}-${s}.png`));
  shotSeconds.forEach((s, i) => args.push("--shot", `${s}:${files[i]}`));
  const final = path.join(work, name + "-final.png");
  args.push("--final-shot", final);
  execFileSync(simPath, args, { stdio: ["ignore", "ignore", "inherit"] });
  const read = (f) => PNG.sync.read(fs.readFileSync(f));
  return { shots: files.map(read), final: read(final) };
}

// A frame as width, height and RGB bytes, whether from a PNG or from the canvas.
function rgbOfPng(png) {
  const rgb = new Uint8Array(png.width * png.height * 3);
  for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) {
    rgb[j] = png.data[i];
    rgb[j + 1] = png.data[i + 1];
    rgb[j + 2] = png.data[i + 2];
  }
  return { width: png.width, height: png.height, rgb };
}

const samePixel = (a, b, i) =>
  a.rgb[3 * i] === b.rgb[3 * i] && a.rgb[3 * i + 1] === b.rgb[3 * i + 1] &&
  a.rgb[3 * i + 2] === b.rgb[3 * i + 2];

// Pixels (indexes) where a frame differs from the reference, among those of `mask` (all
// when null); a frame of another size differs everywhere.
function differences(frame, reference, mask = null) {
  if (frame.width !== reference.width || frame.height !== reference.height) return Infinity;
  let count = 0;
  const n = frame.width * frame.height;
  for (let i = 0; i < n; i++) {
    if ((mask === null || mask[i]) && !samePixel(frame, reference, i)) count++;
  }
  return count;
}

// ---- The page ----------------------------------------------------------------------------------

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls the canvas until `test` holds for a frame; fails with `what` after `seconds`.
async function waitForFrame(page, what, seconds, test) {
  const end = Date.now() + seconds * 1000;
  let frame = null;
  while (Date.now() < end) {
    frame = await canvasFrame(page);
    if (test(frame)) return frame;
    await sleep(100);
  }
  const shot = path.join(work, "failed.png");
  await page.screenshot({ path: shot });
  throw new Error(`${what}: not seen within ${seconds} s (the page as it stood: ${shot})`);
}

// The bounding box of the player's sprite: the only cyan pixels on the play-field.
function playerBox(frame) {
  let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let y = 0; y < frame.height; y++) {
    for (let x = 0; x < frame.width; x++) {
      const i = 3 * (y * frame.width + x);
      const [r, g, b] = [frame.rgb[i], frame.rgb[i + 1], frame.rgb[i + 2]];
      if (r < 100 && g >= 170 && b >= 170) {
        x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
      }
    }
  }
  return x1 < 0 ? null : { x0, y0, x1, y1 };
}

const sameBox = (a, b) => a && b && a.x0 === b.x0 && a.y0 === b.y0 && a.x1 === b.x1 && a.y1 === b.y1;

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// A damaged data file shows the same error screen as in the simulator (and the window): the
// page is served a WebAssembly whose embedded BOTLAB.DAT has a map row cut short.
async function dataFileFault(t) {
  const { url, problems } = t;
  const data = fs.readFileSync(path.join(dataDir, "BOTLAB.DAT"));
  const wasm = fs.readFileSync(path.join(webDir, "botlab.wasm"));
  const at = wasm.indexOf(data);
  check(at >= 0, "the page's WebAssembly does not hold BOTLAB.DAT");
  const rowEnd = data.indexOf(Buffer.from('"\r\n'), data.indexOf(Buffer.from('"\r\n')) + 1);
  const damaged = Buffer.from(data);
  damaged[rowEnd - 10] = '"'.charCodeAt(0);  // the second row ends ten characters early
  const badDir = path.join(work, "damaged");
  fs.mkdirSync(badDir);
  fs.writeFileSync(path.join(badDir, "BOTLAB.DAT"), damaged);
  fs.copyFileSync(path.join(dataDir, "BOTLAB.DWG"), path.join(badDir, "BOTLAB.DWG"));
  let screen = null;
  try {
    execFileSync(simPath, ["--seed", String(kSeed), "--data", badDir, "--until", "10",
                           "--write-on-error", "--final-shot", path.join(work, "damaged.png")],
                 { stdio: "ignore" });
  } catch (e) {
    screen = e.status === 1 ? rgbOfPng(PNG.sync.read(fs.readFileSync(path.join(work, "damaged.png"))))
                            : null;
  }
  check(screen !== null, "the simulator does not refuse the damaged BOTLAB.DAT");
  const patched = Buffer.from(wasm);
  damaged.copy(patched, at);

  const { page, context } = await freshPage(t);
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    if (r.url().endsWith("/botlab.wasm")) {
      r.respond({ status: 200, contentType: "application/wasm", body: patched });
    } else {
      r.continue();
    }
  });
  await page.goto(url, { waitUntil: "load" });
  // The text display blinks its cursor: a frame between blinks equals the simulator's.
  await waitForFrame(page, "the data-file error screen", 30, (f) => differences(f, screen) === 0);
  // Above the game's screen, the page says what a player of a page can do about it.
  const notice = await page.evaluate(() => {
    const n = document.getElementById("notice");
    return n.hidden ? null : n.innerText;
  });
  check(notice && /BOTLAB\.DAT[\s\S]*Reload the page/.test(notice), `the data-file error's note: ${JSON.stringify(notice)}`);
  if (t.shots) await page.screenshot({ path: path.join(t.shots, "web-data-error.png") });
  await page.keyboard.press("Space");
  await page.waitForFunction(() => window.botlab.exitCode !== null, { timeout: 10000 });
  const code = await page.evaluate(() => window.botlab.exitCode);
  check(code === 1, `the program ended with ${code} after the data-file error, not 1`);
  await context.close();
}

// ---- The run -----------------------------------------------------------------------------------

// The demo (?demo=1): the autopilot plays with its banner over the picture; the first key
// takes over and does nothing else (an Esc that acted would ask " Build another"); from
// then on the keys are the player's (the next Esc asks it).
async function demoHandover(t, prompt, promptCells) {
  const { page, context } = await freshPage(t);
  await page.goto(`${t.root}?seed=${kSeed}&demo=1`, { waitUntil: "load" });
  const banner = () => page.evaluate(() => {
    const sign = document.getElementById("demo");
    return sign.hidden ? "" : sign.textContent;
  });
  await page.waitForFunction(() => !document.getElementById("demo").hidden, { timeout: 30000 });
  check(await banner() === "DEMO - press a key to play", `the demo's banner reads "${await banner()}"`);
  // The autopilot answers the sound question and plays: the player appears and walks.
  let frame = await waitForFrame(page, "the demo's player", 120, (f) => playerBox(f) !== null);
  const first = playerBox(frame);
  await waitForFrame(page, "the demo's player walking", 60,
                     (f) => { const box = playerBox(f); return box && box.x0 !== first.x0; });
  await page.screenshot({ path: path.join(work, "web-demo.png") });

  await page.keyboard.press("Escape");
  await sleep(300);
  check(await banner() === "You have the robot", `at the takeover the page says "${await banner()}"`);
  await page.screenshot({ path: path.join(work, "web-demo-taken.png") });
  await sleep(2500);
  frame = await canvasFrame(page);
  check(differences(frame, prompt, promptCells) !== 0, "the key that took over also acted (Esc)");
  await page.keyboard.press("Escape");
  await waitForFrame(page, '" Build another (Y/n)?" after the takeover', 30,
                     (f) => differences(f, prompt, promptCells) === 0);
  await context.close();
}

// The page's HTML through the Nu Html Checker (npm's vnu-jar, on the system's Java): no error.
function validateHtml() {
  const jar = path.join(repo, "tests/web/node_modules/vnu-jar/build/dist/vnu.jar");
  const page = path.join(webDir, "index.html");
  const run = spawnSync("java", ["-jar", jar, "--format", "json", page], { encoding: "utf8" });
  check(!run.error, `the HTML checker did not run (${run.error}): install Java (scripts/install-deps.sh default-jre-headless)`);
  const { messages } = JSON.parse(run.stderr);
  const errors = messages.filter((m) => m.type !== "info");
  check(run.status === 0 && errors.length === 0, "index.html does not validate:\n  " +
        errors.map((m) => `${m.lastLine}: ${m.message}`).join("\n  "));
  console.log(`index.html validates (Nu Html Checker), ${messages.length} warning(s): ` +
              messages.map((m) => m.message).join(" "));
}

async function main() {
  validateHtml();
  // The question, and the play-field's fixed parts: the pixels that are the same at every
  // moment of rounds begun at different times, so they do not depend on the page's timing.
  const question = rgbOfPng(simulate("question", "", 40, []).final);
  const times = [45, 60, 80, 100];
  const runs = ["n", "+5 n", "+15 n"].map((keys, k) =>
    simulate(`round${k}`, keys, 101, times).shots.map(rgbOfPng));
  const field = runs[0][0];
  const n = field.width * field.height;
  const fixed = new Uint8Array(n);
  let fixedCount = 0;
  for (let i = 0; i < n; i++) {
    fixed[i] = runs.every((shots) => shots.every((s) => samePixel(s, field, i))) ? 1 : 0;
    fixedCount += fixed[i];
  }
  // The labels, the shaft and the stock must be among them, or the comparison says nothing.
  const fixedIn = (x0, y0, x1, y1) => {
    let c = 0;
    for (let y = y0; y <= y1; y++) for (let x = x0; x <= x1; x++) c += fixed[y * field.width + x];
    return c;
  };
  check(fixedCount > n / 2, `only ${fixedCount} of ${n} pixels of the play-field stay put`);
  check(fixedIn(40, 20, 160, 40) > 1000, "the labels are not among the fixed pixels");
  check(fixedIn(308, 150, 345, 340) > 1000, "the shaft is not among the fixed pixels");
  check(fixedIn(24, 300, 120, 325) > 1000, "the stock is not among the fixed pixels");
  // " Build another (Y/n)?" is printed at row 25, column 46 whatever the screen behind it, so
  // the question after Esc at the title shows the cells the page must show after Esc in play.
  const prompt = rgbOfPng(simulate("prompt", "Esc", 40, []).final);
  const promptCells = new Uint8Array(n);
  let promptInk = 0;
  for (let y = 24 * 14; y < 25 * 14; y++) {
    for (let x = 45 * 8; x < 69 * 8; x++) {
      promptCells[y * field.width + x] = 1;
      promptInk += prompt.rgb[3 * (y * field.width + x)] > 0 ? 1 : 0;
    }
  }
  check(promptInk > 100, "the simulator shows no question after Esc");
  const ended = rgbOfPng(simulate("ended", "Esc n", 40, []).final);

  const { server, sent, url: root } = await serve(webDir, Number(process.env.BOTLAB_WEB_PORT || 0));
  const url = `${root}?seed=${kSeed}`;
  const chromium = await launch();
  const browser = chromium.browser;
  const problems = [];
  const shots = process.env.BOTLAB_WEB_SHOTS ? fromRepo(process.env.BOTLAB_WEB_SHOTS) : null;
  const t = { browser, url, root, problems, work, shots, simPath, dataDir, webDir, repo, seed: kSeed };
  try {
    const { page } = await freshPage(t);
    await page.setViewport({ width: 1280, height: 1000 });
    page.on("requestfailed", (r) => problems.push("failed request: " + r.url()));

    const favicon = page.waitForResponse((r) => r.url().endsWith("/icon-64.png"), { timeout: 10000 })
        .catch(() => {});
    await page.goto(url, { waitUntil: "load" });
    // Once loaded (the browser's own fetch of the icon too) the page needs the network no
    // more: a request from now on fails the test.
    await favicon;
    await page.setOfflineMode(true);
    // Whether the page kept each key from the browser (no scrolling, no focus moving).
    await page.evaluate(() => {
      window.keptKeys = [];
      window.addEventListener("keydown", (e) => window.keptKeys.push([e.code, e.defaultPrevented]));
    });
    await waitForFrame(page, "the sound question", 90, (f) => differences(f, question) === 0);
    const firstFrameMs = await page.evaluate(() => window.botlab.firstFrameMs);
    const transfer = sent.bytes;
    console.log(`transfer ${transfer} bytes; load to first frame ${firstFrameMs.toFixed(0)} ms`);
    check(transfer > 0 && transfer <= kMaxTransferBytes,
          `the page transfers ${transfer} bytes, more than ${kMaxTransferBytes}`);
    await page.screenshot({ path: path.join(work, "web-title.png") });

    // Alt+Enter is the page's (full screen), not an Enter for the question.
    await page.keyboard.down("Alt");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Alt");
    await sleep(1000);
    check(differences(await canvasFrame(page), question) === 0, "Alt+Enter answered the question");
    await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());

    await page.keyboard.press("KeyN");
    let frame = await waitForFrame(page, "the play-field's fixed parts", 90,
                                   (f) => differences(f, field, fixed) === 0);
    // The round opening ends with the player in the car: from then on the digits call it.
    frame = await waitForFrame(page, "the player", 60, (f) => playerBox(f) !== null);
    let before = playerBox(frame);
    const floorKey = before.y0 > 250 ? "Digit9" : "Digit0";
    let moved = null;
    for (let tries = 0; tries < 20 && !moved; tries++) {
      await page.keyboard.press(floorKey);
      const end = Date.now() + 3000;
      while (Date.now() < end && !moved) {
        await sleep(100);
        const box = playerBox(await canvasFrame(page));
        if (box && box.y0 !== before.y0 && box.x0 === before.x0) moved = box;
      }
      if (!moved) before = playerBox(await canvasFrame(page)) || before;
    }
    check(moved, `${floorKey} did not move the car with the player`);
    // Let the car arrive, then walk out of it.
    let resting = moved;
    for (let still = 0; still < 10; await sleep(100)) {
      const box = playerBox(await canvasFrame(page));
      still = sameBox(box, resting) ? still + 1 : 0;
      resting = box || resting;
    }
    await page.screenshot({ path: path.join(work, "web-round.png") });
    let walked = null;
    for (const arrow of ["ArrowRight", "ArrowLeft"]) {
      await page.keyboard.press(arrow);
      const end = Date.now() + 3000;
      while (Date.now() < end && !walked) {
        await sleep(100);
        const box = playerBox(await canvasFrame(page));
        if (box && box.x0 !== resting.x0) walked = box;
      }
      if (walked) break;
    }
    check(walked, "the arrows did not walk the player");

    // A key held down repeats: one press walks one step, a held arrow several.
    let farthest = 0;
    for (const arrow of [walked.x0 > resting.x0 ? "ArrowRight" : "ArrowLeft", "ArrowLeft"]) {
      const from = playerBox(await canvasFrame(page)) || walked;
      await page.keyboard.down(arrow);
      await sleep(1600);
      await page.keyboard.up(arrow);
      await sleep(600);
      const to = playerBox(await canvasFrame(page));
      if (to) farthest = Math.max(farthest, Math.abs(to.x0 - from.x0));
      if (farthest >= 32) break;
    }
    check(farthest >= 32, `a held arrow walked the player only ${farthest} pixels: no repeat`);

    // The keys that would scroll the page or move the focus are the game's alone.
    await page.evaluate(() => { window.keptKeys = []; });
    await page.keyboard.press("Tab");
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
    for (const key of ["Space", "Backspace", "ArrowUp", "ArrowDown"]) await page.keyboard.press(key);
    const kept = await page.evaluate(() => ({
      keys: window.keptKeys.filter(([code]) => !code.startsWith("Shift")),
      focus: document.activeElement === document.body,
      scrolled: window.scrollX !== 0 || window.scrollY !== 0,
    }));
    const letThrough = kept.keys.filter(([, prevented]) => !prevented).map(([code]) => code);
    check(kept.keys.length === 6 && letThrough.length === 0,
          `keys the page let the browser have: ${letThrough.join(" ") || "none"} ` +
          `of ${kept.keys.length}`);
    check(kept.focus && !kept.scrolled, "the keys moved the focus or scrolled the page");

    await pauseChecks(t, page);

    // The round has no sound (the "n" above): through a long silence the speaker's audio
    // context is suspended, and a key wakes it.
    const quietSound = await page.waitForFunction(
        () => window.botlab.quiet && window.botlab.audio.state === "suspended",
        { timeout: 15000, polling: 200 }).then(() => true, () => false);
    check(quietSound, "the sound kept running through 15 s of silence");
    await page.keyboard.press("ShiftLeft");
    const woken = await page.waitForFunction(
        () => !window.botlab.quiet && window.botlab.audio.state === "running",
        { timeout: 3000, polling: 100 }).then(() => true, () => false);
    check(woken, "a key did not wake the sound after a silence");

    await sleep(1500);
    await page.keyboard.press("Escape");
    await waitForFrame(page, '" Build another (Y/n)?"', 30,
                       (f) => differences(f, prompt, promptCells) === 0);
    await page.keyboard.press("KeyN");
    await waitForFrame(page, "the program's end", 30, (f) => differences(f, ended) === 0);
    await page.waitForFunction(() => window.botlab.exitCode !== null, { timeout: 10000 });
    const code = await page.evaluate(() => window.botlab.exitCode);
    check(code === 0, `the program ended with ${code}`);
    await sleep(500);  // late console messages

    await dataFileFault(t);
    await demoHandover(t, prompt, promptCells);
    for (const [name, checks] of [["touch layouts", touchLayouts], ["touch against keys", touchAgainstKeys],
                                  ["the page's touch keys", touchPageKeys], ["accessibility", accessibilityChecks],
                                  ["failure messages", failureMessages], ["sound", soundChecks],
                                  ["the deployed site", deployChecks], ["manners", mannerChecks],
                                  ["recording", recordingChecks]]) {
      const start = Date.now();
      await checks(t);
      console.log(`${name}: passed (${((Date.now() - start) / 1000).toFixed(0)} s)`);
    }
  } finally {
    await chromium.close();
    server.close();
  }
  check(problems.length === 0, "the page reported:\n  " + problems.join("\n  "));
  console.log("web test passed");
  if (process.env.BOTLAB_WEB_SHOTS) {
    for (const name of ["web-title.png", "web-round.png", "web-demo.png", "web-demo-taken.png"])
      fs.copyFileSync(path.join(work, name), path.join(shots, name));
  }
  fs.rmSync(work, { recursive: true, force: true });
}

main().catch((e) => {
  console.error("web test failed: " + (e.stack || e));
  process.exit(1);
});
