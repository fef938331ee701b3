// SPDX-License-Identifier: MIT
// The page's service worker: it keeps the page and the files that installing it needs, so that
// the page opens offline after one visit. Every request of the page's own origin is answered
// from that store at once, and the store is brought up to date from the network behind it.
"use strict";

const store = "trajectory-v1";
const files = ["trajectory.html", "trajectory.webmanifest", "icon.svg", "trajectory-192.png",
               "trajectory-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(files))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== store)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(store).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true });
    const fresh = fetch(request).then((response) => {
      if (response.ok) {
        cache.put(request, response.clone());
      }
      return response;
    });
    if (kept) {
      event.waitUntil(fresh.catch(() => undefined));
      return kept;
    }
    return fresh;
  }));
});
