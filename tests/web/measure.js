// Measures the page from load to its first frame, over several loads in a headless Chromium:
// the time from the start of navigation to the first picture the game presents (the
// download of the page, script and WebAssembly, their compiling, and the game's start-up up
// to the first frame of its robot show),
// and the bytes transferred. Each load has a fresh profile's empty cache. Then, on one more
// load, the page's main-thread busy time while the game waits at the sound question, and the
// processor time of the whole browser (every process of it, from /proc) through an idle
// round of seed 3: the sound question answered "n", then no key for MEASURE seconds; then the
// same in a fresh browser with the question answered "y", the round's sound on (the Rover's
// rides still sound now and then), and the two set side by side.
//   npm --prefix tests/web run measure [-- LOADS [MEASURE]]
import path from "node:path";
import { fileURLToPath } from "node:url";

import { launch, serve, shares, treeCpu } from "./page.js";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const webDir = path.resolve(repo, process.env.BOTLAB_WEB_DIR || "build-web/site");
const loads = Number(process.argv[2] || 9);
const measureSeconds = Number(process.argv[3] || 30);

// The round after `answer` to the sound question: its opening, then MEASURE seconds with no
// key, as the share of a core the whole browser used.
async function idleRound(chromium, page, answer) {
  await page.keyboard.press(answer);
  await new Promise((r) => setTimeout(r, 15000));
  const pid = chromium.browser.process().pid;
  const cpuBefore = treeCpu(pid);
  const roundStart = Date.now();
  await new Promise((r) => setTimeout(r, measureSeconds * 1000));
  return shares(cpuBefore, treeCpu(pid), (Date.now() - roundStart) / 1000);
}

const { server, sent, url } = await serve(webDir, Number(process.env.BOTLAB_WEB_PORT || 0));
const times = [];
const runtimes = [];  // when the game's runtime was up (its WebAssembly instantiated)
let bytes = 0;
let idle = 0;
const rounds = {};
try {
  for (let i = 0; i < loads; i++) {
    const chromium = await launch();
    try {
      const page = await chromium.browser.newPage();
      sent.bytes = 0;
      await page.goto(url, { waitUntil: "load" });
      await page.waitForFunction(() => window.botlab.firstFrameMs !== null, { timeout: 60000 });
      const [first, up] = await page.evaluate(() => [window.botlab.firstFrameMs, window.botlab.startedMs]);
      times.push(first);
      runtimes.push(up);
      bytes = sent.bytes;
    } finally {
      await chromium.close();
    }
  }
  // The sound question stands about 20 s after the start; measure 10 s from 30 s.
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    // One seed, so that runs (and builds) compare like with like.
    await page.goto(url + "?seed=3", { waitUntil: "load" });
    await new Promise((r) => setTimeout(r, 30000));
    const before = (await page.metrics()).TaskDuration;
    const start = Date.now();
    await new Promise((r) => setTimeout(r, 10000));
    const busy = (await page.metrics()).TaskDuration - before;
    idle = (100 * busy) / ((Date.now() - start) / 1000);
    rounds.off = await idleRound(chromium, page, "KeyN");
  } finally {
    await chromium.close();
  }
  const withSound = await launch();
  try {
    const page = await withSound.browser.newPage();
    await page.goto(url + "?seed=3", { waitUntil: "load" });
    await new Promise((r) => setTimeout(r, 30000));
    rounds.on = await idleRound(withSound, page, "KeyY");
  } finally {
    await withSound.close();
  }
} finally {
  server.close();
}
times.sort((a, b) => a - b);
const ms = (t) => t.toFixed(0) + " ms";
console.log(`${loads} loads from 127.0.0.1, ${bytes} bytes each: load to first frame ` +
            `median ${ms(times[Math.floor(times.length / 2)])}, ` +
            `fastest ${ms(times[0])}, slowest ${ms(times[times.length - 1])}; the game's ` +
            `runtime up at median ${ms(runtimes.sort((a, b) => a - b)[Math.floor(runtimes.length / 2)])}`);
console.log(`waiting at the sound question: the page's main thread busy ${idle.toFixed(2)} % of ` +
            "the time");
for (const [which, round] of [["sound off", rounds.off], ["sound on", rounds.on]]) {
  console.log(`an idle round, ${which} (${measureSeconds} s, no key): the whole browser used ` +
              `${round.total.toFixed(2)} % of a core`);
  console.log(`  by process: ${round.kinds}`);
  console.log(`  busiest threads: ${round.threads}`);
}
console.log(`sound on against sound off: ${(rounds.on.total / rounds.off.total).toFixed(2)} times`);
