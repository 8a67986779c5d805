// Measures the page from load to its first frame, over several loads in a headless Chromium:
// the time from the start of navigation to the first picture the game presents (the
// download of the page, script and WebAssembly, their compiling, and the game's start-up up
// to the first frame of its robot show),
// and the bytes transferred. Each load has a fresh profile's empty cache. Then, on one more
// load, the page's main-thread busy time while the game waits at the sound question, and the
// processor time of the whole browser (every process of it, from /proc) through an idle
// round of seed 3: the sound question answered, then no key for MEASURE seconds.
//   npm --prefix tests/web run measure [-- LOADS [MEASURE]]
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { launch, serve } from "./page.js";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const webDir = path.resolve(repo, process.env.BOTLAB_WEB_DIR || "build-web/site");
const loads = Number(process.argv[2] || 9);
const measureSeconds = Number(process.argv[3] || 30);

// The processor seconds (user and system) of `pid` and every process below it, as a map from
// each process to its kind (the browser, or its --type= and utility sub-type) and its
// threads' seconds by name.
function treeCpu(pid) {
  const tick = 100;  // USER_HZ on Linux
  const children = new Map();
  const seconds = (stat) => {
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return [Number(fields[1]), (Number(fields[11]) + Number(fields[12])) / tick];
  };
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const [parent] = seconds(fs.readFileSync(`/proc/${entry}/stat`, "utf8"));
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // a process that ended meanwhile
    }
  }
  const tree = new Map();
  const todo = [pid];
  while (todo.length) {
    const p = todo.pop();
    todo.push(...(children.get(p) || []));
    try {
      const command = fs.readFileSync(`/proc/${p}/cmdline`, "utf8");
      const type = (command.match(/--type=([\w-]+)/) || [null, "browser"])[1];
      const sub = (command.match(/--utility-sub-type=([\w.]+)/) || [null, ""])[1];
      const threads = new Map();
      for (const task of fs.readdirSync(`/proc/${p}/task`)) {
        const stat = fs.readFileSync(`/proc/${p}/task/${task}/stat`, "utf8");
        const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
        threads.set(`${task} ${name}`, seconds(stat)[1]);
      }
      tree.set(p, { kind: sub ? `${type} ${sub.split(".").pop()}` : type, threads });
    } catch {
      // a process that ended meanwhile
    }
  }
  return tree;
}

// The share of a core each process kind and each of the busiest threads took between two
// readings of treeCpu over `seconds`.
function shares(before, after, seconds) {
  const kinds = new Map();
  const threads = [];
  let total = 0;
  for (const [p, { kind, threads: now }] of after) {
    for (const [thread, t] of now) {
      const used = t - (before.get(p)?.threads.get(thread) || 0);
      total += used;
      kinds.set(kind, (kinds.get(kind) || 0) + used);
      // A process's main thread has the process's own id.
      const name = thread.startsWith(`${p} `) ? "main thread" : thread.replace(/^\d+ /, "");
      threads.push([used, `${kind}: ${name}`]);
    }
  }
  const percent = (t) => ((100 * t) / seconds).toFixed(2) + " %";
  threads.sort((a, b) => b[0] - a[0]);
  return {
    total: (100 * total) / seconds,
    kinds: [...kinds].sort((a, b) => b[1] - a[1]).map(([k, t]) => `${k} ${percent(t)}`).join(", "),
    threads: threads.slice(0, 6).filter(([t]) => t > 0).map(([t, n]) => `${n} ${percent(t)}`)
                    .join(", "),
  };
}

const { server, sent, url } = await serve(webDir, Number(process.env.BOTLAB_WEB_PORT || 0));
const times = [];
const runtimes = [];  // when the game's runtime was up (its WebAssembly instantiated)
let bytes = 0;
let idle = 0;
let round = null;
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
    // The round: "n" (no sound), its opening, then nothing.
    await page.keyboard.press("KeyN");
    await new Promise((r) => setTimeout(r, 15000));
    const pid = chromium.browser.process().pid;
    const cpuBefore = treeCpu(pid);
    const roundStart = Date.now();
    await new Promise((r) => setTimeout(r, measureSeconds * 1000));
    round = shares(cpuBefore, treeCpu(pid), (Date.now() - roundStart) / 1000);
  } finally {
    await chromium.close();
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
console.log(`an idle round (${measureSeconds} s, no key): the whole browser used ` +
            `${round.total.toFixed(2)} % of a core`);
console.log(`  by process: ${round.kinds}`);
console.log(`  busiest threads: ${round.threads}`);
