// What the browser test and the load measurement share: a static server for the build that
// counts the bytes it sends, and Debian's chromium started headless on a fresh profile.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

import puppeteer from "puppeteer-core";

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".png": "image/png", ".webmanifest": "application/manifest+json" };

// Serves `dir` over HTTP on 127.0.0.1, at `port` or an address the system picks, as
// scripts/web.sh serves the site: Cache-Control: no-cache with an ETag, so the browser asks
// each time and a file that did not change costs a 304. `sent.bytes` counts the bytes of
// every answer's body, the page's whole transfer.
export function serve(dir, port = 0) {
  const sent = { bytes: 0, requests: [] };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : name);
    sent.requests.push(name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    const stat = fs.statSync(file);
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = { "Cache-Control": "no-cache", ETag: etag };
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
