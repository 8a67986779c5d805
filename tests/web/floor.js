// What the idle round costs the browser, against what the same pictures and wakes cost it
// without the game. Each round plays the page as `npm run measure` does (seed 3, the sound
// question answered "n", 15 s of the round's opening, then MEASURE seconds with no key) and
// records, through those seconds, every timer the page set (its wakes) and every picture it
// showed (its changed rows). Then floor.html replays that record in a fresh browser: the same
// wakes with the same pictures on a canvas like the page's, the same wakes alone, and a blank
// page. Each is the processor time of the whole browser (every process, from /proc), as a
// share of a core. Each round also plays the game's page with the question answered "y" (the
// round's sound on), against the same round without sound. Rounds take turns, so that a noisy machine weighs on each alike; the last
// lines give the medians.
//   npm --prefix tests/web run floor [-- ROUNDS [MEASURE]]     (defaults 3 and 30)
// BOTLAB_WEB_DIR as for the measure; BOTLAB_WEB_PORT N serves the site on N and floor.html on
// N + 1.
import path from "node:path";
import { fileURLToPath } from "node:url";

import { launch, serve, shares, treeCpu } from "./page.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(here, "../..", process.env.BOTLAB_WEB_DIR || "build-web/site");
const rounds = Number(process.argv[2] || 3);
const measureSeconds = Number(process.argv[3] || 30);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The share of a core the browser's processes use over `seconds` from now, once `start` ran.
async function cpuOver(chromium, seconds, start = async () => {}) {
  const pid = chromium.browser.process().pid;
  const before = treeCpu(pid);
  const from = Date.now();
  await start();
  await sleep(seconds * 1000);
  return shares(before, treeCpu(pid), (Date.now() - from) / 1000);
}

// The game's page through its idle round: its cost, and the record of its wakes and pictures.
async function gamePage(url, answer = "KeyN") {
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const record = { on: false, wakes: [], pictures: [] };
      window.floorRecord = record;
      const setTimer = window.setTimeout;
      window.setTimeout = function (f, delay, ...rest) {
        if (record.on) record.wakes.push([performance.now(), Number(delay) || 0]);
        return setTimer.call(this, f, delay, ...rest);
      };
    });
    await page.goto(url + "?seed=3", { waitUntil: "load" });
    await sleep(30000);
    await page.evaluate(() => {
      const record = window.floorRecord;
      const show = window.botlab.showFrame;
      window.botlab.showFrame = function (rgba, width, height, first) {
        if (record.on) record.pictures.push([performance.now(), first, rgba.length / (width * 4)]);
        return show.apply(this, arguments);
      };
    });
    await page.keyboard.press(answer);
    await sleep(15000);
    const cost = await cpuOver(chromium, measureSeconds,
                               () => page.evaluate(() => { window.floorRecord.on = true; }));
    const log = await page.evaluate(() => {
      window.floorRecord.on = false;
      return { wakes: window.floorRecord.wakes, pictures: window.floorRecord.pictures };
    });
    return { cost, log };
  } finally {
    await chromium.close();
  }
}

// floor.html replaying `log` as `what` ("pictures", "wakes" or "blank"), after 10 s to settle.
// Once the replay has begun it gets a key, as the game's page got its "n": until a page with a
// drawn canvas has had some input, this headless browser takes each picture in but never draws
// it to the display (no draw and swap at all in its display compositor), and the floor would
// leave out the cost of showing the pictures.
async function barePage(floorUrl, log, what) {
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    await page.goto(floorUrl + "floor.html", { waitUntil: "load" });
    await sleep(10000);
    return await cpuOver(chromium, measureSeconds, async () => {
      await page.evaluate((l, w) => window.replay(l, w), log, what);
      await page.keyboard.press("KeyN");
    });
  } finally {
    await chromium.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const percent = (x) => x.toFixed(2) + " %";
const kinds = ["game's page", "same pictures and wakes, no game", "same wakes alone", "blank page",
               "game's page, sound on"];
const costs = new Map(kinds.map((k) => [k, []]));

const port = Number(process.env.BOTLAB_WEB_PORT || 0);
const { server, url } = await serve(webDir, port);
const { server: floorServer, url: floorUrl } = await serve(here, port ? port + 1 : 0);
try {
  for (let round = 1; round <= rounds; round++) {
    const { cost, log } = await gamePage(url);
    const rows = log.pictures.reduce((sum, p) => sum + p[2], 0);
    console.log(`round ${round}: ${(log.wakes.length / measureSeconds).toFixed(1)} wakes/s, ` +
                `${(log.pictures.length / measureSeconds).toFixed(1)} pictures/s of ` +
                `${(rows / Math.max(log.pictures.length, 1)).toFixed(1)} rows on average`);
    costs.get(kinds[0]).push(cost);
    costs.get(kinds[1]).push(await barePage(floorUrl, log, "pictures"));
    costs.get(kinds[2]).push(await barePage(floorUrl, log, "wakes"));
    costs.get(kinds[3]).push(await barePage(floorUrl, log, "blank"));
    costs.get(kinds[4]).push((await gamePage(url, "KeyY")).cost);
    console.log("  " + kinds.map((k) => `${k} ${percent(costs.get(k).at(-1).total)}`).join("; "));
  }
} finally {
  server.close();
  floorServer.close();
}
console.log(`medians of ${rounds} rounds, ${measureSeconds} s each, share of a core for the ` +
            "whole browser:");
for (const kind of kinds) {
  const runs = costs.get(kind);
  const mid = (pick) => percent(median(runs.map(pick)));
  const names = (field) => [...new Set(runs.flatMap((r) => [...r[field].keys()]))];
  const byKind = names("byKind").map((k) => [k, median(runs.map((r) => r.byKind.get(k) || 0))])
      .filter(([, x]) => x >= 0.05).sort((a, b) => b[1] - a[1]);
  const byThread = names("byThread").map((k) => [k, median(runs.map((r) => r.byThread.get(k) || 0))])
      .filter(([, x]) => x >= 0.05).sort((a, b) => b[1] - a[1]).slice(0, 6);
  console.log(`${kind}: ${mid((r) => r.total)}`);
  console.log("  by process: " + byKind.map(([k, x]) => `${k} ${percent(x)}`).join(", "));
  console.log("  busiest threads: " + byThread.map(([k, x]) => `${k} ${percent(x)}`).join(", "));
}
const off = median(costs.get(kinds[0]).map((r) => r.total));
const on = median(costs.get(kinds[4]).map((r) => r.total));
console.log(`sound on against sound off: ${(on / off).toFixed(2)} times`);
