// SPDX-License-Identifier: MIT
// The page's service worker: it keeps the page's files, so that the game
// plays without a connection once the page has been loaded. Each file comes
// from the network while there is one (a new build is seen at once, and
// bke.js and bke.wasm always come from the same build) and is kept; without
// a connection the kept copy answers.
"use strict";

const CACHE = "bke";
const FILES = ["./", "index.html", "bke.js", "bke.wasm", "bke.webmanifest",
               "icon-48.png", "icon-256.png", "icon-512.png", "icon-maskable-512.png"];

self.addEventListener("install", event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES))
                    .then(() => self.skipWaiting()));
});

// Controls the page that registered it at once, not only from its next load.
self.addEventListener("activate", event => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The query (?demo, ?volume=...) picks no other file: one copy each.
    const file = new URL(request.url);
    file.search = "";
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(file.href, response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(file.href);
      if (kept) return kept;
      throw error;
    }
  })());
});
