// Keeps the game for offline play. BUILD is the build's own fingerprint: a new build is a new
// service worker, which copies every file of the build into a new cache and drops the old
// cache, so the next visit after it runs the new build.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'kickabout-' + BUILD;
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      // Checked with the server, not fetched blindly: files the page has just fetched come
      // out of the browser's cache with a 304, new ones in full.
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('kickabout-') && n !== CACHE)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The build's files come from its cache; anything else from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(event.request)));
});
