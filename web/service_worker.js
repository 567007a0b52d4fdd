// The served edition's service worker: it keeps the page, its manifest and its icons for use
// without network, and answers from the network whenever there is one, so that a page replaced
// on the server is the page shown at the next load, never one kept from before. The build
// (web/served.py) writes `kept` before it: the version, a hash of the folder's content; the
// page's name; and the SHA-256 of each file kept, by its name beside the worker. A new version
// of the folder thus brings a new worker, which keeps the new files and drops the old.
'use strict';

/* global kept */

// Caches belong to the whole origin, which may serve other copies of the folder (one course's
// beside another's on a learning platform): each copy's caches carry its scope.
const kOwn = `u235 ${self.registration.scope} `;
const kCache = kOwn + kept.version;

const hex = (buffer) =>
  Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// A file as this version has it. A folder replaced file by file may hold, for a while, a worker
// of one version beside a page of another: the install then fails, the worker of before stays,
// and the browser tries again at a later visit, rather than keep the other page as this version.
async function fetchKept(name) {
  const response = await fetch(name, {cache: 'no-cache'});
  if (!response.ok) {
    throw new Error(`u235: ${name} answered ${response.status}`);
  }
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== kept.files[name]) {
    throw new Error(`u235: ${name} on the server is not of version ${kept.version}`);
  }
  return [name, response];
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const fetched = await Promise.all(Object.keys(kept.files).map(fetchKept));
    const cache = await caches.open(kCache);
    await Promise.all(fetched.map(([name, response]) => cache.put(name, response)));
    // The page makes no request after it has loaded: nothing is lost when this worker takes over
    // from an older one at once.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const old = (await caches.keys()).filter((name) => name.startsWith(kOwn) && name !== kCache);
    await Promise.all(old.map((name) => caches.delete(name)));
  })());
});

// The network first; what is kept only where it cannot answer. Every address of the folder that
// a browser navigates to is the page.
async function answer(request) {
  try {
    return await fetch(request);
  } catch (error) {
    const cache = await caches.open(kCache);
    const found = await cache.match(request, {ignoreSearch: true}) ??
      (request.mode === 'navigate' ? await cache.match(kept.page) : undefined);
    if (found) {
      return found;
    }
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const {request} = event;
  if (request.method === 'GET' && request.url.startsWith(self.registration.scope)) {
    event.respondWith(answer(request));
  }
});
