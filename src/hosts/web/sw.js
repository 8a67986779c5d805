// The page's service worker: the page starts offline after its first visit. Every request
// goes to the network first, so a rebuild reaches the player at the next load; the copy kept
// here answers only when the network does not.
"use strict";

const kCache = "botlab";
const kSite = ["./", "botlab.js", "botlab.wasm", "speaker.wasm", "speaker-worklet.js",
               "manifest.webmanifest", "icon-64.png", "icon-192.png", "icon-512.png"];

// A file is kept once, whatever its query: the page asked for as "./?seed=7" is the page, and
// a visit to every seed keeps no copy of its own. The page is kept under "./" and under its
// own name too.
function keyOf(url) {
  const key = new URL(url);
  key.search = "";
  key.hash = "";
  if (key.pathname.endsWith("/index.html")) key.pathname = key.pathname.slice(0, -"index.html".length);
  return key.href;
}

self.addEventListener("install", (e) => {
  e.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kSite))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (e) => e.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (e) => {
  const request = e.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  const key = keyOf(request.url);
  e.respondWith(fetch(request, { cache: "no-cache" }).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then((cache) => cache.put(key, copy));
    }
    return response;
  }).catch(() => caches.match(key).then((kept) => kept || Response.error())));
});
