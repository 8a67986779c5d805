// What the browser test and the measurements share: a static server for the build that counts
// the bytes it sends, Debian's chromium started headless on a fresh profile, and the reading of
// the processor time its processes and threads used.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import puppeteer from "puppeteer-core";

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".png": "image/png", ".webmanifest": "application/manifest+json" };

// Serves `dir` over HTTP on 127.0.0.1, at `port` or an address the system picks, as
// scripts/web.sh serves the site: Cache-Control: no-cache with an ETag, so the browser asks
// each time and a file that did not change costs a 304. `sent.bytes` counts the bytes of
// every answer's body, the page's whole transfer. With `gzip` every answer is compressed, as
// many web servers do: its Content-Length is then the compressed length.
export function serve(dir, port = 0, { gzip = false } = {}) {
  const sent = { bytes: 0, requests: [] };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : name);
    sent.requests.push(name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const body = gzip ? zlib.gzipSync(fs.readFileSync(file)) : fs.readFileSync(file);
    const stat = fs.statSync(file);
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = { "Cache-Control": "no-cache", ETag: etag,
                      ...(gzip ? { "Content-Encoding": "gzip" } : {}) };
    if (req.headers["if-none-match"] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    res.writeHead(200, { ...headers,
                         "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
                         "Content-Length": body.length });
    sent.bytes += body.length;
    res.end(body);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () =>
      resolve({ server, sent, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

function findChromium() {
  if (process.env.BOTLAB_CHROMIUM) return process.env.BOTLAB_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      const candidate = path.join(dir, name);
      if (dir && fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium found: install it or set BOTLAB_CHROMIUM");
}

// Chromium headless on a profile of its own, which close() removes again.
// The canvas as width, height and RGB bytes, as the page shows it.
export async function canvasFrame(page) {
  const { width, height, data } = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const pixels = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let text = "";
    for (let i = 0; i < pixels.length; i += 4) {
      text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
    }
    return { width: c.width, height: c.height, data: text };
  });
  const rgb = new Uint8Array(data.length);
  for (let i = 0; i < data.length; i++) rgb[i] = data.charCodeAt(i);
  return { width, height, rgb };
}

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "botlab-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // root has no sandbox to enter
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                           ignoreDefaultArgs: ["--headless=new"] });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The processor seconds (user and system) of `pid` and every process below it, as a map from
// each process to its kind (the browser, or its --type= and utility sub-type) and its
// threads' seconds by name.
export function treeCpu(pid) {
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
// readings of treeCpu over `seconds`: as text, and as maps of percentages by kind and by
// "kind: thread" (threads of one name summed).
export function shares(before, after, seconds) {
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
  const byThread = new Map();
  for (const [t, n] of threads) byThread.set(n, (byThread.get(n) || 0) + (100 * t) / seconds);
  return {
    total: (100 * total) / seconds,
    byKind: new Map([...kinds].map(([k, t]) => [k, (100 * t) / seconds])),
    byThread,
    kinds: [...kinds].sort((a, b) => b[1] - a[1]).map(([k, t]) => `${k} ${percent(t)}`).join(", "),
    threads: threads.slice(0, 6).filter(([t]) => t > 0).map(([t, n]) => `${n} ${percent(t)}`)
                    .join(", "),
  };
}
