// The browser test's checks of the page as players and site owners meet it: pause when the
// page is away, the touch keys on a phone and a tablet, the messages that stand in for a
// black page, the sound against the simulator's, the deployed site, and the page's manners
// (a bad seed said on the page, a question before a round is thrown away, the full-screen
// button by the keyboard). test.js runs them; each takes the run's shared facts `t`:
//   { browser, url, root, problems, work, shots, simPath, dataDir, webDir, repo, seed }
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

import { serve } from "./page.js";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// A page in a browser context of its own: no service worker, cache or storage of another
// page's. Console errors and uncaught exceptions go to `problems` unless it is null.
export async function freshPage(t, viewport = { width: 1280, height: 1000 }, problems = t.problems) {
  const context = await t.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  if (problems) {
    page.on("console", (m) => { if (m.type() === "error") problems.push("console: " + m.text()); });
    page.on("pageerror", (e) => problems.push("uncaught: " + e.message));
  }
  return { page, context };
}

const started = (page) =>
  page.waitForFunction(() => window.botlab.firstFrameMs !== null, { timeout: 60000 });

async function shot(t, page, name) {
  if (t.shots) await page.screenshot({ path: path.join(t.shots, name) });
}

// ---- Pause ---------------------------------------------------------------------------------------

// `page` is in a round, its sound started. Hiding it (another tab in front) and taking its
// focus (into a frame of its own) each pause it: "Paused" over the picture, the game's clock
// standing, the sound suspended; coming back resumes. The player's own pause (the Pause key)
// stays through a hiding and goes only with Pause again.
export async function pauseChecks(t, page) {
  const state = () => page.evaluate(() => ({
    paused: !document.getElementById("paused").hidden,
    how: document.getElementById("paused-how").textContent,
    clock: Module._BotlabClock(),
    // "quiet": suspended through a long silence, to wake at the next tone.
    sound: window.botlab.quiet ? "quiet" : window.botlab.audio ? window.botlab.audio.state : "none",
  }));
  const standsStill = async (what) => {
    const a = await state();
    await sleep(1500);
    const b = await state();
    check(a.paused && b.paused, `${what}: no "Paused" over the picture`);
    check(Math.abs(b.clock - a.clock) < 1e-6, `${what}: the game's clock went on ${b.clock - a.clock} s`);
    check(b.sound !== "running", `${what}: the sound is ${b.sound}`);
    return b;
  };
  const runs = async (what) => {
    await sleep(300);
    const a = await state();
    await sleep(1000);
    const b = await state();
    check(!b.paused, `${what}: still paused`);
    check(b.clock - a.clock > 0.8, `${what}: the game's clock did not go on`);
    check(["running", "quiet", "none"].includes(b.sound), `${what}: the sound is ${b.sound}`);
  };
  await runs("before the pause");

  const other = await page.browserContext().newPage();
  await other.bringToFront();
  await standsStill("hidden behind another tab");
  await page.bringToFront();
  await runs("back in front");

  await page.evaluate(() => {
    const frame = document.createElement("iframe");
    frame.id = "thief";
    frame.style.cssText = "position:absolute;width:1px;height:1px;left:0;top:0";
    document.body.appendChild(frame);
    frame.contentWindow.focus();
  });
  await standsStill("its focus taken");
  await shot(t, page, "web-paused.png");
  await page.evaluate(() => { window.focus(); document.getElementById("thief").remove(); });
  await runs("its focus back");

  await page.keyboard.press("Pause");
  const mine = await standsStill("paused by the Pause key");
  check(/Pause/.test(mine.how), `the player's pause says "${mine.how}"`);
  await other.bringToFront();
  await sleep(300);
  await page.bringToFront();
  await sleep(500);
  check((await state()).paused, "coming back from hiding ended a pause the player asked for");
  await page.keyboard.press("Pause");
  await runs("Pause pressed again");
  await other.close();
}

// ---- Touch -----------------------------------------------------------------------------------------

const kPhone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const kPhoneSideways = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const kTablet = { width: 820, height: 1180, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const kSmallSideways = { width: 667, height: 375, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };

// Every touch key inside the window, clear of the picture and of each other, big enough for
// a thumb; the picture whole; nothing to scroll.
async function layoutOf(page) {
  return page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { x0: r.left, y0: r.top, x1: r.right, y1: r.bottom }; };
    const shown = (e) => e.getBoundingClientRect().width > 0;
    return {
      picture: box(document.getElementById("canvas")),
      keys: [...document.querySelectorAll(".pad button")].map((b) => ({
        name: b.textContent, right: !!b.closest("#pad-right"), touchAction: getComputedStyle(b).touchAction,
        ...box(b) })),
      labels: [...document.querySelectorAll(".pad .label")].filter(shown).map((e) => ({ name: e.textContent, ...box(e) })),
      scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      window: [innerWidth, innerHeight],
      touchAction: getComputedStyle(document.body).touchAction,
      select: getComputedStyle(document.body).userSelect,
    };
  });
}

// Every key of the game a player needs, and the page's own: Pause, Help and Full screen.
const kTouchKeys = ["\u2191", "\u2190", "\u2193", "\u2192", "Tab", "\u21e7Tab", "Esc", "Pause", "Help", "Full",
                    ..."0123456789ABCDEFGHI", "Y", "N", "W", "E", "H", "R", "Enter"];

// `want`: the smallest key side, the smallest width of the right-hand keys, the picture's
// smallest width and height, and whether the group labels show.
function checkLayout(what, l, want) {
  const overlap = (a, b) => a.x0 < b.x1 - 0.5 && b.x0 < a.x1 - 0.5 && a.y0 < b.y1 - 0.5 && b.y0 < a.y1 - 0.5;
  const inside = (a) => a.x0 >= -0.5 && a.y0 >= -0.5 && a.x1 <= l.window[0] + 0.5 && a.y1 <= l.window[1] + 0.5;
  const names = new Set(l.keys.map((k) => k.name));
  const lacking = kTouchKeys.filter((k) => !names.has(k));
  check(lacking.length === 0, `${what}: no touch key ${lacking.join(" ")}`);
  const [w, h] = [l.picture.x1 - l.picture.x0, l.picture.y1 - l.picture.y0];
  check(inside(l.picture) && w >= want.pictureW - 0.5 && h >= want.pictureH - 0.5,
        `${what}: the picture is ${w.toFixed(0)}x${h.toFixed(0)}, not ${want.pictureW}x${want.pictureH}, or off the screen`);
  check(l.scroll[0] <= l.window[0] && l.scroll[1] <= l.window[1], `${what}: the page scrolls`);
  // Zoom stays the player's, but not from a thumb on the keys.
  check(l.touchAction !== "none" && l.select === "none", `${what}: the page's touch-action ${l.touchAction}, ` +
        `user-select ${l.select}`);
  const keyHeight = Math.min(...l.keys.map((k) => k.y1 - k.y0));
  for (const [i, k] of l.keys.entries()) {
    check(k.touchAction === "none", `${what}: key ${k.name} has touch-action ${k.touchAction}`);
    check(inside(k), `${what}: key ${k.name} is off the screen`);
    check(!overlap(k, l.picture), `${what}: key ${k.name} covers the picture`);
    const [kw, kh] = [k.x1 - k.x0, k.y1 - k.y0];
    check(kw >= want.key && kh >= want.key && (!k.right || kw >= want.rightW),
          `${what}: key ${k.name} is ${kw.toFixed(0)}x${kh.toFixed(0)} px`);
    for (const other of l.keys.slice(i + 1)) check(!overlap(k, other), `${what}: keys ${k.name} and ${other.name} overlap`);
  }
  check(want.labels ? l.labels.length > 0 : l.labels.length === 0,
        `${what}: ${l.labels.length ? "" : "no "}group labels show`);
  for (const label of l.labels) {
    check(label.y1 - label.y0 < keyHeight / 2, `${what}: the label ${label.name} is ` +
          `${(label.y1 - label.y0).toFixed(0)} px high, the keys ${keyHeight.toFixed(0)}`);
    for (const k of l.keys) check(!overlap(label, k), `${what}: the label ${label.name} covers key ${k.name}`);
  }
}

// The keys as laid out for a phone held upright and sideways (a large one and a small one),
// and a tablet. Sideways the picture takes the whole height.
export async function touchLayouts(t) {
  for (const [what, viewport, name, want] of [
    ["phone upright", kPhone, "web-phone.png", { key: 40, rightW: 44, pictureW: 390, pictureH: 292, labels: true }],
    ["phone sideways", kPhoneSideways, "web-phone-sideways.png", { key: 40, rightW: 44, pictureW: 520, pictureH: 390, labels: false }],
    ["small phone sideways", kSmallSideways, null, { key: 40, rightW: 44, pictureW: 360, pictureH: 270, labels: false }],
    ["tablet", kTablet, "web-tablet.png", { key: 40, rightW: 44, pictureW: 820, pictureH: 615, labels: true }]]) {
    const { page, context } = await freshPage(t, viewport);
    await page.goto(t.url, { waitUntil: "load" });
    await started(page);
    await sleep(300);
    checkLayout(what, await layoutOf(page), want);
    if (t.shots && name) {
      // The picture in a round: "N" answers the sound question once it is asked (the
      // play-field's elevator shaft, a tall dark blue column, then fills the picture).
      const inRound = () => page.evaluate(() => {
        const c = document.getElementById("canvas");
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        let blue = 0;
        for (let i = 0; i < d.length; i += 4) blue += d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 170 ? 1 : 0;
        return blue > 10000;
      });
      const at = await keyCentre(page, "N");
      for (let tries = 0; tries < 60 && !(await inRound()); tries++) {
        const finger = await page.touchscreen.touchStart(at.x, at.y);
        await finger.end();
        await sleep(1000);
      }
      check(await inRound(), `${what}: "N" by touch did not begin a round`);
      await sleep(1000);
      await shot(t, page, name);
    }
    await context.close();
  }
  // A keyboard and a mouse see no touch keys, and the controls line fits its width.
  for (const width of [1280, 800]) {
    const { page, context } = await freshPage(t, { width, height: 800 });
    await page.goto(t.url, { waitUntil: "load" });
    await started(page);
    const fits = await page.evaluate(() => {
      const line = document.getElementById("controls");
      const items = [...line.children].map((e) => e.getBoundingClientRect());
      return {
        pads: [...document.querySelectorAll(".pad")].every((p) => p.getBoundingClientRect().width === 0),
        fits: line.scrollWidth <= line.clientWidth && items.every((r) => r.right <= innerWidth && r.left >= 0),
      };
    });
    check(fits.pads, `at ${width} px with a mouse the touch keys show`);
    check(fits.fits, `at ${width} px the controls line does not fit`);
    await context.close();
  }
}

// The page's own touch keys on a phone: Pause pauses and goes on, Help shows the help with
// the game waiting behind it until "Back to the game" (or Esc). A pinch on the picture
// zooms the page; on the keys it does nothing.
export async function touchPageKeys(t) {
  const { page, context } = await freshPage(t, kPhoneSideways);
  await page.goto(t.url, { waitUntil: "load" });
  await started(page);
  const tap = async (label) => {
    const at = await keyCentre(page, label);
    const finger = await page.touchscreen.touchStart(at.x, at.y);
    await sleep(60);
    await finger.end();
    await sleep(300);
  };
  const state = () => page.evaluate(() => ({
    paused: !document.getElementById("paused").hidden,
    how: document.getElementById("paused-how").textContent,
    help: !document.getElementById("help").hidden,
    clock: Module._BotlabClock(),
  }));
  const stands = async (what) => {
    const a = await state();
    await sleep(1000);
    const b = await state();
    check(Math.abs(b.clock - a.clock) < 1e-6, `${what}: the game's clock went on ${(b.clock - a.clock).toFixed(3)} s`);
    return b;
  };
  const goesOn = async (what) => {
    const a = await state();
    await sleep(1000);
    const b = await state();
    check(!b.paused && !b.help && b.clock - a.clock > 0.8, `${what}: ${JSON.stringify(b)}`);
  };
  await goesOn("before the Pause key");
  await tap("Pause");
  const paused = await stands("the Pause key tapped");
  check(paused.paused && /tap Pause/.test(paused.how), `the Pause key: ${JSON.stringify(paused)}`);
  await tap("Pause");
  await goesOn("the Pause key tapped again");

  for (const close of ["button", "Escape"]) {
    await tap("Help");
    const help = await stands("the help shown");
    const text = await page.evaluate(() => document.getElementById("help").innerText);
    check(help.help && /How to play[\s\S]*elevator[\s\S]*Pause/.test(text), `the help key shows ${JSON.stringify(text)}`);
    if (close === "button") {
      await shot(t, page, "web-help.png");
      const at = await page.evaluate(() => {
        const r = document.getElementById("help-close").getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      const finger = await page.touchscreen.touchStart(at.x, at.y);
      await finger.end();
    } else {
      await page.keyboard.press("Escape");
    }
    await sleep(300);
    await goesOn(`the help put away by ${close}`);
  }

  // Pinches, two fingers moving apart up and down: on the keys (the elevator's column) the
  // page stays at its scale, on the picture it zooms.
  const cdp = await page.createCDPSession();
  const scaleAfterPinch = async (x, y) => {
    const fingers = (d) => [{ x, y: y - d, id: 1 }, { x, y: y + d, id: 2 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(10) });
    for (let d = 12; d <= 90; d += 6) {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(d) });
      await sleep(16);
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await sleep(500);
    return page.evaluate(() => visualViewport.scale);
  };
  const key = await keyCentre(page, "2");
  const onKeys = await scaleAfterPinch(key.x, key.y);
  check(Math.abs(onKeys - 1) < 1e-3, `a pinch on the keys zoomed the page to ${onKeys}`);
  const picture = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  const onPicture = await scaleAfterPinch(picture.x, picture.y);
  check(onPicture > 1.2, `a pinch on the picture left the page at ${onPicture}`);
  await context.close();
}

// The page through an accessibility checker (axe-core): no violation on a phone upright and
// sideways and on a computer, with a note shown, the help open and the game paused.
export async function accessibilityChecks(t) {
  const axe = fs.readFileSync(path.join(t.repo, "tests/web/node_modules/axe-core/axe.min.js"), "utf8");
  const found = [];
  const audit = async (page, what) => {
    await page.addScriptTag({ content: axe });
    const violations = await page.evaluate(async () => (await window.axe.run()).violations.map(
        (v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
    found.push(...violations.map((v) => `${what}: ${v}`));
  };
  for (const [what, viewport] of [["phone upright", kPhone], ["phone sideways", kPhoneSideways],
                                  ["a computer", { width: 1280, height: 800 }]]) {
    const { page, context } = await freshPage(t, viewport);
    await page.goto(t.root + "?seed=banana", { waitUntil: "load" });
    await started(page);
    await sleep(300);
    await audit(page, `${what}, a note shown`);
    await page.evaluate(() => document.querySelector('[data-page="help"]').click());
    await sleep(300);
    await audit(page, `${what}, the help open`);
    await page.keyboard.press("Escape");
    await page.keyboard.press("Pause");
    await sleep(300);
    await audit(page, `${what}, paused`);
    // The description of the picture is read once: with the picture, and nowhere else.
    const about = await page.evaluate(() => {
      const p = document.getElementById("about");
      return { hidden: p.hidden, described: document.getElementById("canvas").getAttribute("aria-describedby") };
    });
    check(about.hidden && about.described === "about", `${what}: the picture's description ${JSON.stringify(about)}`);
    await context.close();
  }
  check(found.length === 0, "the accessibility checker found:\n    " + found.join("\n    "));
}

// The centre of the touch key labelled `label` (the first of its name).
async function keyCentre(page, label, shift = false) {
  const c = await page.evaluate((label, shift) => {
    const b = [...document.querySelectorAll(".pad button")].find(
        (e) => e.textContent === label && !!e.dataset.shift === shift);
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, label, shift);
  return c;
}

// Waits until the player's sprite is on the play-field (a minute at most).
async function waitForPlayer(page) {
  await page.waitForFunction(() => {
    const c = document.getElementById("canvas");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    for (let i = 0; i < d.length; i += 4) if (d[i] < 100 && d[i + 1] >= 170 && d[i + 2] >= 170) return true;
    return false;
  }, { timeout: 60000, polling: 200 });
}

// The player's sprite: the only cyan pixels on the play-field (as test.js finds it).
async function playerTop(page) {
  return page.evaluate(() => {
    const c = document.getElementById("canvas");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i] < 100 && d[i + 1] >= 170 && d[i + 2] >= 170) return Math.floor(i / 4 / c.width);
    }
    return null;
  });
}

// A stretch of a round played by touch on a phone, then with the same keys typed on a
// keyboard: the game must get the same keystrokes, in the same order (a held arrow's repeats
// may differ by one). Two fingers at once both count; nothing scrolls or is selected.
export async function touchAgainstKeys(t) {
  const stretch = [
    ["tap", "N", "KeyN"], ["player"], ["tap", "FLOOR", "FLOOR"], ["wait", 3000],
    ["hold", "\u2192", "ArrowRight", 1600], ["wait", 500],
    ["two", "\u2190", "ArrowLeft", "A", "KeyA"], ["wait", 500],
    ["tap", "Tab", "Tab"], ["tapShift", "\u21e7Tab", "Tab"], ["tap", "B", "KeyB"], ["wait", 500],
  ];
  const logs = [];
  let floor = null;
  for (const byTouch of [true, false]) {
    const { page, context } = await freshPage(t, byTouch ? kPhone : { width: 1280, height: 1000 });
    await page.goto(t.url, { waitUntil: "load" });
    await started(page);
    await page.evaluate(() => { window.botlab.typedLog = []; });
    for (const [kind, label, code, ...rest] of stretch) {
      if (kind === "player") {
        await waitForPlayer(page);
        await sleep(500);
        if (floor === null) floor = (await playerTop(page)) > 250 ? "9" : "0";
        continue;
      }
      if (kind === "wait") {
        await sleep(label);
        continue;
      }
      const name = label === "FLOOR" ? floor : label;
      const keyCode = code === "FLOOR" ? "Digit" + floor : code;
      if (byTouch) {
        const at = await keyCentre(page, name, kind === "tapShift");
        if (kind === "two") {
          const other = await keyCentre(page, rest[0]);
          const first = await page.touchscreen.touchStart(at.x, at.y);
          const second = await page.touchscreen.touchStart(other.x, other.y);
          await sleep(150);
          await second.end();
          await first.end();
        } else {
          const finger = await page.touchscreen.touchStart(at.x, at.y);
          await sleep(kind === "hold" ? rest[0] : 80);
          await finger.end();
        }
      } else if (kind === "two") {
        await page.keyboard.down(keyCode);
        await page.keyboard.down(rest[1]);
        await sleep(150);
        await page.keyboard.up(rest[1]);
        await page.keyboard.up(keyCode);
      } else {
        if (kind === "tapShift") await page.keyboard.down("Shift");
        await page.keyboard.down(keyCode);
        await sleep(kind === "hold" ? rest[0] : 80);
        await page.keyboard.up(keyCode);
        if (kind === "tapShift") await page.keyboard.up("Shift");
      }
      await sleep(200);
    }
    const after = await page.evaluate(() => ({
      log: window.botlab.typedLog.map((bytes) => bytes.join(",")),
      scrolled: scrollX !== 0 || scrollY !== 0 || (visualViewport && visualViewport.scale !== 1),
      selected: String(getSelection()),
    }));
    check(!after.scrolled && after.selected === "", `${byTouch ? "touch" : "keys"}: the page scrolled, ` +
          `zoomed or selected "${after.selected}"`);
    logs.push(after.log);
    await context.close();
  }
  // Runs of one keystroke (a held arrow's repeats) compared by length, within one.
  const runsOf = (log) => log.reduce((runs, k) => {
    if (runs.length && runs[runs.length - 1][0] === k) runs[runs.length - 1][1]++;
    else runs.push([k, 1]);
    return runs;
  }, []);
  const [touch, keys] = logs.map(runsOf);
  const say = (runs) => runs.map(([k, n]) => (n > 1 ? `${k}x${n}` : k)).join(" ");
  check(touch.length === keys.length &&
        touch.every(([k, n], i) => k === keys[i][0] && Math.abs(n - keys[i][1]) <= 1),
        `touch typed ${say(touch)}\n  the keys typed ${say(keys)}`);
  const held = touch.find(([, n]) => n >= 5);
  check(held, `a held arrow did not repeat: ${say(touch)}`);
}

// ---- Never a black page ---------------------------------------------------------------------------

async function messageOf(page) {
  return page.evaluate(() => {
    const m = document.getElementById("message");
    const r = m.getBoundingClientRect();
    return m.hidden || r.width < 100 ? null : m.innerText;
  });
}

async function waitForMessage(page, what, pattern) {
  let text = null;
  for (let i = 0; i < 100 && !(text && pattern.test(text)); i++) {
    await sleep(100);
    text = await messageOf(page);
  }
  check(text && pattern.test(text), `${what}: the page says ${JSON.stringify(text)}`);
  return text;
}

// Each way the page can fail to start, or stop, shows a message that says what to do.
export async function failureMessages(t) {
  const wasm = fs.readFileSync(path.join(t.webDir, "botlab.wasm"));
  const cases = [
    ["no WebAssembly", { before: () => { delete window.WebAssembly; } }, /cannot run BotLab[\s\S]*WebAssembly/],
    ["botlab.wasm missing", { serve: { "/botlab.wasm": { status: 404 } } }, /did not arrive[\s\S]*botlab\.wasm[\s\S]*404/],
    ["botlab.wasm damaged", { serve: { "/botlab.wasm": { status: 200, body: wasm.subarray(0, 4000) } } },
     /did not arrive[\s\S]*botlab\.wasm[\s\S]*damaged/],
    ["botlab.wasm cut short", { serve: { "/botlab.wasm": { cut: wasm.length / 2 } } }, /did not arrive[\s\S]*botlab\.wasm/],
    ["botlab.js missing", { serve: { "/botlab.js": { status: 404 } } }, /did not arrive[\s\S]*botlab\.js/],
  ];
  for (const [what, how, pattern] of cases) {
    const { page, context } = await freshPage(t, undefined, null);
    const asked = [];
    page.on("request", (r) => asked.push(new URL(r.url()).pathname));
    if (how.before) await page.evaluateOnNewDocument(how.before);
    if (how.serve) {
      await page.setRequestInterception(true);
      page.on("request", (r) => {
        const answer = how.serve[new URL(r.url()).pathname];
        if (!answer) return r.continue();
        if (answer.cut) return r.abort("failed");
        return r.respond({ status: answer.status, contentType: "application/wasm", body: answer.body || "" });
      });
    }
    await page.goto(t.url, { waitUntil: "load" });
    await waitForMessage(page, what, pattern);
    if (what === "no WebAssembly") {
      await shot(t, page, "web-no-webassembly.png");
      // A browser that cannot run the game fetches none of it.
      await sleep(500);
      const needless = asked.filter((p) => /\.(wasm|js)$/.test(p));
      check(needless.length === 0, `without WebAssembly the page fetched ${needless.join(" ")}`);
    }
    await context.close();
  }
  // A file opened from the disk.
  {
    const { page, context } = await freshPage(t, undefined, null);
    await page.goto("file://" + path.join(t.webDir, "index.html"), { waitUntil: "load" });
    await waitForMessage(page, "file://", /web server[\s\S]*web\.sh/);
    await context.close();
  }
  // An uncaught error once the game runs, here in the page's drawing.
  {
    const { page, context } = await freshPage(t, undefined, null);
    await page.goto(t.url, { waitUntil: "load" });
    await started(page);
    await page.evaluate(() => { window.botlab.showFrame = () => { throw new Error("drawing failed"); }; });
    await page.keyboard.press("KeyN");
    await waitForMessage(page, "an error in the drawing", /stopped[\s\S]*drawing failed[\s\S]*Reload/);
    await context.close();
  }
  // A slow download shows its progress.
  {
    const { page, context } = await freshPage(t, undefined, null);
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 20, downloadThroughput: 2e6 / 8, uploadThroughput: 2e6 / 8 });
    await page.goto(t.url, { waitUntil: "domcontentloaded" });
    const seen = new Set();
    for (let i = 0; i < 200 && seen.size < 3; i++) {
      const p = await page.evaluate(() => {
        const bar = document.getElementById("progress");
        return document.getElementById("message").hidden || bar.hidden ? null : bar.value;
      });
      if (p !== null && p > 0 && p < 1) seen.add(Math.round(p * 10));
      await sleep(50);
    }
    check(seen.size >= 3, `a slow load showed progress only at ${[...seen].map((p) => p * 10 + " %")}`);
    await context.close();
  }
}

// ---- Sound --------------------------------------------------------------------------------------------

function readWav(file) {
  const b = fs.readFileSync(file);
  let at = 12;
  let rate = 0;
  while (at + 8 <= b.length) {
    const id = b.toString("ascii", at, at + 4);
    const size = b.readUInt32LE(at + 4);
    if (id === "fmt ") rate = b.readUInt32LE(at + 12);
    if (id === "data") {
      const n = size / 2;
      const x = new Float32Array(n);
      for (let i = 0; i < n; i++) x[i] = b.readInt16LE(at + 8 + 2 * i) / 32768;
      return { rate, x };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(file + ": no data");
}

// Listens to the page's speaker node: every sample it sends, with the audio time of each
// block, and pairings of audio and page time to place them. The speaker sleeps between tones
// (its context suspended, its time standing), so the pairings are taken every few ms: each
// stretch the context ran is placed by its own.
async function tapSpeaker(page) {
  await page.evaluate(async () => {
    const code = `class Tap extends AudioWorkletProcessor {
      constructor() { super(); this.buf = new Float32Array(4096); this.n = 0; this.t = 0; }
      process(inputs) {
        const x = inputs[0][0];
        if (!x) return true;
        if (this.n === 0) this.t = currentTime;
        this.buf.set(x, this.n);
        this.n += x.length;
        if (this.n >= this.buf.length) { this.port.postMessage({ t: this.t, x: this.buf.slice() }); this.n = 0; }
        return true;
      }
    }
    registerProcessor("tap", Tap);`;
    const ctx = window.botlab.audio;
    await ctx.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: "text/javascript" })));
    const tap = new AudioWorkletNode(ctx, "tap", { numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [1] });
    window.recorded = [];
    tap.port.onmessage = (e) => window.recorded.push(e.data);
    window.botlab.audioNode.connect(tap);
    tap.connect(ctx.destination);
    // The audio time leaving the device, and the page's time then, each time it moves on.
    window.stamps = [];
    setInterval(() => {
      const { contextTime: c, performanceTime: p } = ctx.getOutputTimestamp();
      const last = window.stamps[window.stamps.length - 1];
      if (c > 0 && (!last || c > last.c)) window.stamps.push({ c, p });
    }, 3);
    window.sleeps = 0;
    const suspend = ctx.suspend.bind(ctx);
    ctx.suspend = () => { window.sleeps++; return suspend(); };
  });
}

// The recording so far, on the page's clock: the samples of each stretch the context ran at
// the page's time they left the device, silence where it slept. `start` and `stamp` place
// sample i at page time stamp.performanceTime + (start + i / rate - stamp.contextTime) s.
async function takeRecording(page) {
  const { chunks, rate, stamps } = await page.evaluate(() => ({
    chunks: window.recorded.splice(0).map(({ t, x }) => ({ t, x: Array.from(x) })),
    rate: window.botlab.audio.sampleRate,
    stamps: window.stamps,
  }));
  check(stamps.length >= 2, "no pairing of the audio and the page's clocks");
  for (const [i, c] of chunks.entries()) {
    if (i > 0) {
      const expected = chunks[i - 1].t + chunks[i - 1].x.length / rate;
      check(Math.abs(c.t - expected) < 1 / rate, `the recording has a gap at ${c.t.toFixed(3)} s`);
    }
  }
  // Audio time c left the device at the page's time of the first pairing after it, less the
  // audio time between them: the stretch it ran in ran on to that pairing.
  let k = 0;
  const pageTimeOf = (c) => {
    while (k < stamps.length - 1 && stamps[k].c <= c) k++;
    return stamps[k].p - (stamps[k].c - c) * 1000;
  };
  const kBlock = 128;
  const blocks = [];
  for (const chunk of chunks) {
    for (let j = 0; j < chunk.x.length; j += kBlock) {
      blocks.push({ p: pageTimeOf(chunk.t + j / rate), x: chunk.x.slice(j, j + kBlock) });
    }
  }
  const p0 = blocks.length ? blocks[0].p : 0;
  const places = [];
  let next = 0;
  for (const b of blocks) {
    const at = Math.round(((b.p - p0) / 1000) * rate);
    // Within a stretch the blocks follow one another; a block 5 ms past its turn comes after
    // a sleep.
    next = at - next > 0.005 * rate ? at : next;
    places.push(next);
    next += b.x.length;
  }
  const x = new Float32Array(next);
  blocks.forEach((b, i) => x.set(b.x, places[i]));
  return { x, rate, start: 0, stamp: { contextTime: 0, performanceTime: p0 } };
}

// Mean absolute level over blocks of `block` samples.
function envelope(x, block) {
  const e = new Float32Array(Math.floor(x.length / block));
  for (let i = 0; i < e.length; i++) {
    let s = 0;
    for (let j = 0; j < block; j++) s += Math.abs(x[i * block + j]);
    e[i] = s / block;
  }
  return e;
}

function correlation(a, aAt, b, bAt, n) {
  let ab = 0, aa = 0, bb = 0;
  for (let i = 0; i < n; i++) {
    const p = a[aAt + i], q = b[bAt + i];
    ab += p * q; aa += p * p; bb += q * q;
  }
  return aa > 0 && bb > 0 ? ab / Math.sqrt(aa * bb) : 0;
}

// Where in the simulator's `sim` the page's `page` recording sits (in samples), by the level
// envelope first, then sample by sample.
function align(page, sim) {
  const block = 48;
  const ep = envelope(page, block), es = envelope(sim, block);
  let best = -1, lag = 0;
  for (let l = 0; l + ep.length <= es.length; l++) {
    const c = correlation(ep, 0, es, l, ep.length);
    if (c > best) { best = c; lag = l; }
  }
  let fine = lag * block, bestFine = -1;
  const n = Math.min(page.length, 48000);
  for (let d = -2 * block; d <= 2 * block; d++) {
    const at = lag * block + d;
    if (at < 0 || at + n > sim.length) continue;
    const c = correlation(page, 0, sim, at, n);
    if (c > bestFine) { bestFine = c; fine = at; }
  }
  return fine;
}

// The page's speaker against the simulator's WAV of the same tune: with the page's thread
// blocked for 100 ms in the middle, every 50 ms of the recording matches the simulator's at
// one and the same offset (no jump in the timeline, no tone lost or doubled). Then, in a
// round with the sound on, the time from a key to its sound.
export async function soundChecks(t) {
  const wavFile = path.join(t.work, "title.wav");
  const tonesFile = path.join(t.work, "title.tones");
  execFileSync(t.simPath, ["--seed", String(t.seed), "--data", t.dataDir, "--until", "40",
                           "--wav", wavFile, "--tones", tonesFile], { stdio: ["ignore", "ignore", "inherit"] });
  const sim = readWav(wavFile);
  const { page, context } = await freshPage(t);
  await page.goto(t.url, { waitUntil: "load" });
  await started(page);
  // The game's clock at the program's start, near enough: the first frame comes a few ms after it.
  const origin = await page.evaluate(() =>
      Module._BotlabClock() - (performance.now() - window.botlab.startedMs) / 1000);
  await page.keyboard.press("ShiftLeft");  // a gesture that starts the sound; the game hears nothing
  await page.waitForFunction(() => window.botlab.audioNode && window.botlab.audio.state === "running",
                             { timeout: 10000 });
  const kind = await page.evaluate(() => window.botlab.audioNode.constructor.name);
  check(kind === "AudioWorkletNode", `the speaker is a ${kind}`);
  check(sim.rate === 48000, `the simulator's WAV is at ${sim.rate} Hz`);
  await tapSpeaker(page);
  await sleep(3000);
  await page.evaluate(() => { const end = performance.now() + 100; while (performance.now() < end); });
  await sleep(3000);
  const rec = await takeRecording(page);
  check(rec.rate === sim.rate, `the page's audio runs at ${rec.rate} Hz`);
  const offset = align(rec.x, sim.x);
  // The frequency over x[from, to): from the first to the last zero crossing (with a little
  // hysteresis), or 0 where it is silent.
  const frequency = (x, from, to) => {
    let sign = 0, first = -1, last = -1, crossings = 0, ss = 0;
    for (let i = from; i < to; i++) {
      ss += x[i] * x[i];
      const now = x[i] > 0.02 ? 1 : x[i] < -0.02 ? -1 : 0;
      if (now !== 0 && sign !== 0 && now !== sign) {
        if (first < 0) first = i; else crossings++;
        last = i;
      }
      if (now !== 0) sign = now;
    }
    if (Math.sqrt(ss / (to - from)) < 0.02 || crossings < 2) return 0;
    return (crossings / 2) * rec.rate / (last - first);
  };
  // The simulator's notes (its tone log, the WAV's own events) in the recording's span, each
  // sounded at the same offset: the page must sound each at its frequency through its middle
  // (25 ms in from either end, the page's own waits may place a phrase a little off) and be
  // silent through the middle of each gap between them. A lost, doubled or shifted tone
  // fails one of these.
  const kEdge = 0.025 * rec.rate;
  const events = fs.readFileSync(tonesFile, "utf8").trim().split("\n").map((l) => l.split(" ").map(Number))
      .map(([start, length, f]) => ({ from: Math.round(start * sim.rate) - offset,
                                      to: Math.round((start + length) * sim.rate) - offset, f }));
  // The game's own waits place each phrase in the page a little off the simulator's (the
  // page's clock is real time): each event is checked at the offset, within 50 ms of the
  // whole recording's, where the level envelopes around it match best.
  const ep = envelope(rec.x, 48), es = envelope(sim.x, 48);
  const localShift = (e) => {
    const from = Math.max(0, Math.floor(e.from / 48) - 100), to = Math.min(ep.length, Math.ceil(e.to / 48) + 100);
    let best = -2, shift = 0;
    for (let d = -50; d <= 50; d++) {
      const at = from + Math.round(offset / 48) + d;
      if (at < 0 || at + (to - from) > es.length) continue;
      const c = correlation(ep, from, es, at, to - from);
      if (c > best) { best = c; shift = d * 48; }
    }
    return shift;
  };
  const bad = [];
  let notes = 0, gaps = 0;
  for (const [i, whole] of events.entries()) {
    if (whole.from < 0 || whole.to > rec.x.length) continue;
    const shift = localShift(whole);
    const e = { ...whole, from: whole.from - shift, to: whole.to - shift };
    if (e.from < 0 || e.to > rec.x.length) continue;
    const when = `${(e.from / rec.rate).toFixed(2)} s`;
    if (e.to - e.from > 2 * kEdge + 0.02 * rec.rate && e.f >= 20) {
      notes++;
      const heard = frequency(rec.x, e.from + kEdge, e.to - kEdge);
      const theirs = frequency(sim.x, offset + whole.from + kEdge, offset + whole.to - kEdge);
      if (Math.abs(heard - e.f) > 0.03 * e.f || Math.abs(theirs - e.f) > 0.03 * e.f) {
        bad.push(`${when}: ${e.f} Hz sounds ${heard.toFixed(0)} Hz in the page, ${theirs.toFixed(0)} in the WAV`);
      }
    }
    const next = events[i + 1];
    if (next && next.from - e.to - shift > 2 * kEdge + 0.02 * rec.rate && next.from - shift <= rec.x.length) {
      gaps++;
      const heard = frequency(rec.x, e.to + kEdge, next.from - shift - kEdge);
      if (heard !== 0) bad.push(`${when}: ${heard.toFixed(0)} Hz in a silence of the simulator's`);
    }
  }
  check(notes >= 15, `only ${notes} notes in the recording's span`);
  check(bad.length === 0, "the page's sound against the simulator's:\n    " + bad.slice(0, 8).join("\n    "));
  console.log(`sound: ${notes} notes and ${gaps} silences of ${(rec.x.length / rec.rate).toFixed(1)} s ` +
              "match the simulator's WAV, through a 100 ms block of the page's thread");

  // Key to sound: lift keys in the idle round (each sounds every step of its lift), typed at
  // the moments the simulator types the same script. The simulator tells the game's own time
  // from each key to its first tone (the key met in a pass of its own, or waiting for a
  // sound the game is making); what the page takes beyond that is its own: the key's way in,
  // the tone's way to the worklet, the worklet's lag and the audio device's latency.
  const lifts = "+7 y +2 " + "abcdefghiabcdefghi".split("").join(" +1.2 ");
  const liftKeys = path.join(t.work, "lifts.keys"), liftTones = path.join(t.work, "lifts.tones");
  const liftTimes = path.join(t.work, "lifts.times");
  fs.writeFileSync(liftKeys, lifts + "\n");
  execFileSync(t.simPath, ["--seed", String(t.seed), "--data", t.dataDir, "--until", "120",
                           "--keys", liftKeys, "--tones", liftTones, "--key-times", liftTimes],
               { stdio: ["ignore", "ignore", "inherit"] });
  const simKeys = fs.readFileSync(liftTimes, "utf8").trim().split("\n").map(Number);
  const simTones = fs.readFileSync(liftTones, "utf8").trim().split("\n").map((l) => l.split(" ").map(Number));
  check(simKeys.length === 19, `the simulator typed ${simKeys.length} of the 19 keys`);
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  // The game's own time, for the keys met by 60 ms of silence (as the page's are measured).
  const simDelays = simKeys.slice(1).filter((k) => !simTones.some(([s, l]) => s < k && s + l > k - 0.06))
      .map((k) => { const tone = simTones.find(([s]) => s >= k - 1e-6); return tone ? (tone[0] - k) * 1000 : null; })
      .filter((d) => d !== null);
  check(simDelays.length >= 5,
        `only ${simDelays.length} lift keys met by silence in the simulator`);
  const gameOwn = median(simDelays);

  await page.keyboard.press("KeyY");
  await page.evaluate(() => {
    window.keyTimes = [];
    window.addEventListener("keydown", (e) => window.keyTimes.push(e.timeStamp), true);
    // Each batch of tones as the game sounds it, with the page's time.
    window.toneTimes = [];
    const post = window.botlab.speakerTones;
    window.botlab.speakerTones = (events, now) => {
      window.toneTimes.push({ at: performance.now(), start: events[0], now, rest: events[3] === 1 });
      post(events, now);
    };
  });
  await takeRecording(page);  // from here on
  const sleepsBefore = await page.evaluate(() => window.sleeps);
  // Each lift key at the simulator's moment for it on the game's clock (the page's title and
  // round opening take the simulator's times, give or take the page's waits).
  for (const [i, at] of simKeys.slice(1).entries()) {
    const wait = await page.evaluate((to) => (to - Module._BotlabClock()) * 1000, origin + at);
    if (wait > 0) await sleep(wait);
    await page.keyboard.press(`Key${"ABCDEFGHI"[i % 9]}`);
  }
  await sleep(1000);
  const { keyTimes, toneTimes, sleeps } = await page.evaluate(() => ({
    keyTimes: window.keyTimes, toneTimes: window.toneTimes, sleeps: window.sleeps }));
  const after = await takeRecording(page);
  const perfOf = (i) => after.stamp.performanceTime +
      (after.start + i / after.rate - after.stamp.contextTime) * 1000;
  const sampleAt = (perf) => Math.round(((perf - after.stamp.performanceTime) / 1000 +
                                         after.stamp.contextTime - after.start) * after.rate);
  // The first loud sample from `perf` on, within `within` ms, if the 60 ms before were quiet.
  const onset = (perf, within) => {
    const from = sampleAt(perf);
    const quiet = Math.round(0.06 * after.rate);
    if (from - quiet < 0 || from + within * after.rate / 1000 > after.x.length) return null;
    for (let i = from - quiet; i < from; i++) if (Math.abs(after.x[i]) > 0.05) return null;
    for (let i = from; i < from + within * after.rate / 1000; i++) {
      if (Math.abs(after.x[i]) > 0.05) return perfOf(i) - perf;
    }
    return null;
  };
  // From the moment the game starts a tone (a tone it sounds at once, the first for 100 ms)
  // to the moment it leaves the audio device.
  const sounded = toneTimes.filter((m) => !m.rest);
  const heard = sounded.filter((m, i) => Math.abs(m.start - m.now) < 0.005 &&
                                         (i === 0 || sounded[i - 1].start < m.start - 0.1))
      .map((m) => onset(m.at + (m.start - m.now) * 1000, 300)).filter((d) => d !== null);
  check(heard.length >= 5, `only ${heard.length} tones began on a quiet speaker`);
  const toneToSound = median(heard);
  // From the key event to the first sound after it, for the keys met by silence.
  const keyed = keyTimes.map((k) => onset(k, 1000)).filter((d) => d !== null);
  check(keyed.length >= 5, `only ${keyed.length} lift keys met by silence in the page`);
  const keyToSound = median(keyed) - gameOwn;
  console.log(`key to sound: median ${median(keyed).toFixed(0)} ms over ${keyed.length} lift keys, ` +
              `of which the game's own ${gameOwn.toFixed(0)} ms (the simulator's median over ` +
              `${simDelays.length}): the page's ${keyToSound.toFixed(0)} ms; tone to sound: median ` +
              `${toneToSound.toFixed(0)} ms over ${heard.length} tones`);
  // The targets are 50 ms for both; these bounds, twice that, catch a page that holds keys or
  // tones back (a key left to the page's next wake, a tone to the next block of a script
  // processor) without failing a loaded machine's slow moment.
  check(keyToSound <= 100, `a key takes ${keyToSound.toFixed(0)} ms to its sound beyond the game's own time`);
  check(toneToSound <= 100, `a tone takes ${toneToSound.toFixed(0)} ms from the game to the speaker`);
  // The keys were measured on a speaker asleep between the lifts' tones, which went to sleep
  // again after the last of them.
  check(sleeps - sleepsBefore >= keyed.length / 2,
        `the speaker slept ${sleeps - sleepsBefore} times through ${keyed.length} lift keys met by silence`);
  const slept = await page.waitForFunction(
      () => window.botlab.quiet && window.botlab.audio.state === "suspended",
      { timeout: 3000, polling: 50 }).then(() => true, () => false);
  check(slept, "the speaker stayed awake through 3 s without a tone");
  await context.close();

  // Where no worklet can run, the script processor sounds instead.
  const fallback = await freshPage(t);
  await fallback.page.evaluateOnNewDocument(() => {
    window.addEventListener("DOMContentLoaded", () => { window.botlab.noWorklet = true; });
  });
  await fallback.page.goto(t.url, { waitUntil: "load" });
  await started(fallback.page);
  await fallback.page.keyboard.press("ShiftLeft");
  await fallback.page.waitForFunction(() => window.botlab.audioNode, { timeout: 10000 });
  const fallbackKind = await fallback.page.evaluate(() => window.botlab.audioNode.constructor.name);
  check(fallbackKind === "ScriptProcessorNode", `without a worklet the speaker is a ${fallbackKind}`);
  await fallback.context.close();
}

// ---- The deployed site ----------------------------------------------------------------------------

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on("error", reject);
  });
}

// scripts/web.sh's server on a copy of the site at `port` (0: a free one); resolves when it
// answers, with its address.
function startSiteServer(t, folder, port) {
  const child = spawn("python3", [path.join(t.repo, "scripts/serve-site.py"), String(port), folder],
                      { stdio: ["ignore", "pipe", "pipe"] });
  return new Promise((resolve, reject) => {
    let out = "", err = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ child, url: m[0] });
    });
    child.stderr.on("data", (d) => { err += d; });
    child.on("exit", (code) => reject(Object.assign(new Error(`the site server ended (${code}): ${err}`),
                                                     { code, err })));
  });
}

// The build's site folder holds the site alone; the site server answers with no-cache and
// lists no folder; a taken port is one line; a rebuilt file reaches a page reloaded; the
// manifest's icons are real PNGs; after one visit the page starts offline.
export async function deployChecks(t) {
  const files = fs.readdirSync(t.webDir).sort();
  const site = ["botlab.js", "botlab.wasm", "icon-192.png", "icon-512.png", "icon-64.png", "index.html",
                "manifest.webmanifest", "speaker-worklet.js", "speaker.wasm", "sw.js"];
  check(JSON.stringify(files) === JSON.stringify(site), `the site folder holds ${files.join(" ")}`);
  // The page's foot line names the release's one version, as VERSION holds it.
  const version = fs.readFileSync(path.join(t.repo, "VERSION"), "utf8").trim();
  const page = fs.readFileSync(path.join(t.webDir, "index.html"), "utf8");
  check(page.includes(`<span class="item">BotLab ${version}</span>`),
        `the page does not name version ${version}`);
  const total = files.reduce((n, f) => n + fs.statSync(path.join(t.webDir, f)).size, 0);
  console.log(`the site: ${total} bytes in all`);
  check(total <= 1e6, `the site is ${total} bytes, more than 1 MB`);

  const copy = path.join(t.work, "site");
  fs.cpSync(t.webDir, copy, { recursive: true });
  const port = Number(process.env.BOTLAB_WEB_PORT || 0);
  const server = await startSiteServer(t, copy, port ? port + 1 : 0);
  try {
    const taken = Number(new URL(server.url).port);
    const refused = await startSiteServer(t, copy, taken).then(
        (s) => { s.child.kill(); return null; }, (e) => e);
    check(refused && refused.code === 1 && refused.err.trim().split("\n").length === 1 &&
          /port \d+ is taken/.test(refused.err), `a taken port says ${JSON.stringify(refused && refused.err)}`);
    for (const [name, type] of [["", "text/html"], ["botlab.wasm", "application/wasm"],
                                ["botlab.js", "text/javascript"], ["manifest.webmanifest", "application/manifest+json"]]) {
      const r = await get(server.url + name);
      check(r.status === 200 && r.headers["cache-control"] === "no-cache" &&
            r.headers["content-type"].startsWith(type),
            `/${name}: ${r.status}, ${r.headers["content-type"]}, Cache-Control ${r.headers["cache-control"]}`);
      const again = await get(server.url + name, { "If-Modified-Since": r.headers["last-modified"] });
      check(again.status === 304, `/${name} asked again costs ${again.status}, not 304`);
    }
    for (const name of ["CMakeCache.txt", "Makefile", "CMakeFiles/", "../CMakeCache.txt", "%2e%2e/CMakeCache.txt"]) {
      check((await get(server.url + name)).status === 404, `the server answers /${name}`);
    }
    const manifest = JSON.parse((await get(server.url + "manifest.webmanifest")).body);
    for (const icon of manifest.icons) {
      const png = (await get(server.url + icon.src)).body;
      const size = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
      check(png.subarray(1, 4).toString() === "PNG" && size === icon.sizes, `icon ${icon.src} is ${size}`);
    }
    check(manifest.icons.some((i) => i.sizes === "512x512"), "no icon of 512 pixels");

    const { page, context } = await freshPage(t);
    await page.goto(server.url, { waitUntil: "load" });
    await started(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // Every file of the site is kept, each once.
    const kept = () => page.evaluate(async () =>
        (await (await caches.open("botlab")).keys()).map((r) => new URL(r.url).pathname + new URL(r.url).search).sort());
    const wanted = ["/", ...site.filter((f) => f !== "index.html" && f !== "sw.js").map((f) => "/" + f)].sort();
    const all = await page.waitForFunction(async (n) => (await (await caches.open("botlab")).keys()).length >= n,
                                           { timeout: 20000 }, wanted.length).then(() => true, () => false);
    check(all && JSON.stringify(await kept()) === JSON.stringify(wanted),
          `the service worker keeps ${(await kept()).join(" ")}`);
    // Pages of other seeds are the same page: none is kept again.
    for (const query of ["?seed=7", "?seed=8&demo=1", "index.html?seed=9"]) {
      await page.goto(server.url + query, { waitUntil: "load" });
      await started(page);
    }
    await sleep(500);
    check(JSON.stringify(await kept()) === JSON.stringify(wanted),
          `after three seeds the service worker keeps ${(await kept()).join(" ")}`);
    await page.goto(server.url, { waitUntil: "load" });
    await started(page);
    // A rebuild: the next load has it.
    const marker = "<!-- rebuilt " + Date.now() + " -->";
    await sleep(1100);  // Last-Modified counts whole seconds
    fs.appendFileSync(path.join(copy, "index.html"), marker);
    await page.reload({ waitUntil: "load" });
    check((await page.content()).includes(marker.slice(5, -4)), "a reload after a rebuild showed the old page");
    await started(page);
    // Offline: the server gone, the page still starts, with a seed it never had too.
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    await started(page);
    check((await messageOf(page)) === null, "offline, the page shows " + (await messageOf(page)));
    await page.goto(server.url + "?seed=42", { waitUntil: "load" });
    await started(page);
    check((await messageOf(page)) === null, "offline with ?seed=42, the page shows " + (await messageOf(page)));
    await context.close();
  } finally {
    server.child.kill();
  }
  await compressedSite(t);
}

// Many web servers compress what they send: the announced length is then the compressed one,
// shorter than the WebAssembly the page receives. The page starts all the same, and its
// progress while loading never passes the whole.
async function compressedSite(t) {
  const { server, url } = await serve(t.webDir, 0, { gzip: true });
  try {
    const { page, context } = await freshPage(t);
    await page.evaluateOnNewDocument(() => {
      window.progressSeen = [];
      new MutationObserver(() => {
        const bar = document.getElementById("progress");
        if (bar && bar.hasAttribute("value")) window.progressSeen.push(bar.value);
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ["value"] });
    });
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => window.botlab.firstFrameMs !== null || window.botlab.failure,
                               { timeout: 60000 });
    check((await messageOf(page)) === null, "from a compressing server the page shows " +
          (await messageOf(page)));
    const seen = await page.evaluate(() => window.progressSeen);
    check(seen.every((p) => p >= 0 && p <= 1), `progress from a compressing server: ${seen}`);
    await context.close();
  } finally {
    server.close();
  }
}

// ---- Manners -------------------------------------------------------------------------------------

// A bad ?seed= says so on the page; the full-screen button is reached by Tab and pressed by
// Enter and Space, which the game does not get; a round in play asks before the page goes,
// a page where no round has begun does not.
export async function mannerChecks(t) {
  // ?seed= as the game reads it (window.botlab.seed), and the note it leaves.
  {
    const { page, context } = await freshPage(t);
    await page.goto(t.url, { waitUntil: "load" });
    await started(page);
    const cases = [["7", 7], ["007", 7], ["0", 0], ["00", 0], ["99", 99], ["099", 99], ["100", -1],
                   ["-1", -1], ["7.0", -1], ["7e1", -1], [" 7", -1], ["", -1], ["banana", -1],
                   ["\u0667", -1], ["9".repeat(400), -1]];
    for (const [text, seed] of cases) {
      const got = await page.evaluate((text) => {
        document.getElementById("notice").hidden = true;
        history.replaceState(null, "", "?seed=" + encodeURIComponent(text));
        const seed = window.botlab.seed();
        const notice = document.getElementById("notice");
        return { seed, notice: notice.hidden ? null : notice.innerText };
      }, text);
      check(got.seed === seed, `?seed=${text.slice(0, 20)} is seed ${got.seed}, not ${seed}`);
      check(seed >= 0 ? got.notice === null : /seed[\s\S]*random/.test(got.notice) && got.notice.length < 200,
            `?seed=${text.slice(0, 20)} leaves the note ${JSON.stringify(got.notice)}`);
    }
    await context.close();
  }
  // A bad seed's note covers no control and no part of the picture, and its button puts it
  // away: the picture then takes the room.
  for (const viewport of [{ width: 1280, height: 800 }, kPhone, kPhoneSideways]) {
    const { page, context } = await freshPage(t, viewport);
    await page.goto(t.root + "?seed=banana", { waitUntil: "load" });
    await started(page);
    await sleep(300);
    const where = () => page.evaluate(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return { x0: r.left, y0: r.top, x1: r.right, y1: r.bottom }; };
      const shown = (e) => e.getBoundingClientRect().width > 0;
      const notice = document.getElementById("notice");
      return {
        notice: notice.hidden ? null : { text: notice.innerText, ...box(notice) },
        picture: box(document.getElementById("canvas")),
        controls: [...document.querySelectorAll("#controls, .pad button")].filter(shown).map(box),
      };
    });
    const before = await where();
    const size = viewport.isMobile ? `a phone ${viewport.width} px wide` : "a computer";
    check(before.notice && /banana[\s\S]*random/.test(before.notice.text), `${size}: a bad seed says ${JSON.stringify(before.notice)}`);
    const overlap = (a, b) => a.x0 < b.x1 - 0.5 && b.x0 < a.x1 - 0.5 && a.y0 < b.y1 - 0.5 && b.y0 < a.y1 - 0.5;
    check(!overlap(before.notice, before.picture) && before.controls.every((c) => !overlap(before.notice, c)),
          `${size}: the note covers the picture or a control`);
    if (viewport === kPhoneSideways) await shot(t, page, "web-seed-note.png");
    await page.click("#notice-close");
    await sleep(300);
    const after = await where();
    check(after.notice === null, `${size}: the note's button left it shown`);
    check(after.picture.y1 - after.picture.y0 >= before.picture.y1 - before.picture.y0,
          `${size}: the picture shrank when the note went`);
    await context.close();
  }
  {
    const { page, context } = await freshPage(t);
    await page.goto(t.url, { waitUntil: "load" });
    await started(page);
    await page.evaluate(() => {
      window.botlab.typedLog = [];
      window.clicks = 0;
      document.getElementById("full").addEventListener("click", () => window.clicks++);
    });
    let reached = false;
    for (let i = 0; i < 4 && !reached; i++) {
      await page.keyboard.press("Tab");
      reached = await page.evaluate(() => document.activeElement === document.getElementById("full"));
    }
    check(reached, "Tab does not reach the full-screen button");
    await page.keyboard.press("Enter");
    await sleep(300);
    const one = await page.evaluate(() => ({ clicks: window.clicks, full: !!document.fullscreenElement }));
    await page.evaluate(() => document.getElementById("full").focus());
    await page.keyboard.press("Space");
    await sleep(300);
    const two = await page.evaluate(() => ({ clicks: window.clicks, full: !!document.fullscreenElement,
                                             typed: window.botlab.typedLog.length }));
    check(one.clicks === 1 && two.clicks === 2, `Enter and Space pressed the button ${two.clicks} times`);
    check(one.full && !two.full, `full screen after Enter ${one.full}, after Space ${two.full}`);
    check(two.typed === 0, `the game got ${two.typed} keystrokes from the button's keys`);
    const labels = await page.evaluate(() => ({
      canvas: document.getElementById("canvas").getAttribute("aria-label"),
      description: document.querySelector('meta[name="description"]').content,
      unlabelled: [...document.querySelectorAll("button")].filter((b) => !(b.getAttribute("aria-label") || b.textContent.trim())).length,
    }));
    check(labels.canvas && labels.description.length > 40 && labels.unlabelled === 0,
          `labels: ${JSON.stringify(labels)}`);

    let asked = 0;
    page.on("dialog", (d) => { asked += d.type() === "beforeunload" ? 1 : 0; d.dismiss(); });
    await page.keyboard.press("KeyN");
    await sleep(1000);
    await page.reload({ waitUntil: "load", timeout: 5000 }).catch(() => {});
    check(asked === 1, `a reload in a round asked ${asked} times`);
    await page.close({ runBeforeUnload: false });
    await context.close();
  }
  {
    const { page, context } = await freshPage(t);
    await page.goto(t.url, { waitUntil: "load" });
    await started(page);
    let asked = 0;
    page.on("dialog", (d) => { asked++; d.accept(); });
    await page.reload({ waitUntil: "load", timeout: 10000 });
    check(asked === 0, "a reload before any round asked");
    await context.close();
  }
}
