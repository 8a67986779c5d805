// The page's service worker: the page starts offline after its first visit. Every request
// goes to the network first, so a rebuild reaches the player at the next load; the copy kept
// here answers only when the network does not.
"use strict";

const kCache = "botlab";
const kSite = ["./", "botlab.js", "botlab.wasm", "speaker.wasm", "speaker-worklet.js",
               "manifest.webmanifest", "icon-64.png", "icon-192.png", "icon-512.png"];

// The page is fetched once, as "./", and kept under its own name too: a first visit does
// not download it twice.
self.addEventListener("install", (e) => {
  e.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kSite)
      .then(() => cache.match("./"))
      .then((page) => page && cache.put("index.html", page)))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (e) => e.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (e) => {
  const request = e.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  e.respondWith(fetch(request, { cache: "no-cache" }).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
