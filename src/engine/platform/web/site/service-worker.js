// The offline copy: the page and the game's files, kept per build. The build's stamp below
// changes with every build, so the browser installs the new copy on the next start and drops
// the old one.
'use strict';
const BUILD = '__BUILD__';
const CACHE = 'stormwing-' + BUILD;
const FILES = ['./', 'index.html', 'stormwing.js', 'stormwing.wasm', 'stormwing.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('stormwing-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The game's files come from the copy (the address's query, ?mission=5, does not matter);
// anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
