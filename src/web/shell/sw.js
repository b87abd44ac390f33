// Keeps the game for offline play. BUILD is the build's own fingerprint: a new build is a new
// service worker, which copies every file of the build into a new cache and drops the old
// cache, so the next visit after it runs the new build.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'kickabout-' + BUILD;
const FILES = [@FILES@];
const NAMES = new Set(FILES.filter((f) => f !== './'));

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

// The build's files come from its cache, whatever folder of the scope they are asked from (a
// page opened at a deeper address asks for them there); a visit to any address of the scope
// that names none of them is the game's page. Anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  const path = new URL(request.url).pathname;
  let name = path.slice(path.lastIndexOf('/') + 1);
  // The page is kept once, as './'.
  if (name === '' || name === 'index.html' || (request.mode === 'navigate' && !NAMES.has(name))) name = './';
  else if (!NAMES.has(name)) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(name))
      .then((hit) => hit || fetch(request)));
});
