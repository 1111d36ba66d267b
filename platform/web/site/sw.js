'use strict';
// The site's offline copy: every file of the site is fetched into one cache when the service worker is
// installed, and served from it from then on, so that after one visit the game starts without a network.
// A new build has a new version (a hash of every file), installs its own cache beside the old one and
// removes the old one once it takes over. scripts/web fills in the two lines below.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tweeko-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('tweeko-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
