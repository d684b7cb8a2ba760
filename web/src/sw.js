// The game's service worker. The build writes it next to index.html with the list of every built
// file and the version (a hash of them all); the version names its cache, so one version's files
// always come together: a new index.html names new hashed scripts and a new hashed wasm, never an
// old one. On install it fetches the whole set (past any HTTP cache); on activate it drops every
// other version's cache and takes over open pages. Hashed files and the rest of the set come from
// the cache first; the page itself (index.html, any query) from the network first, so an update
// shows on the next visit, with the cached copy when there is no network.
const BUILD = /*lasso-precache*/ { version: 'dev', files: [] };
const PREFIX = 'lasso-ranch-';
const CACHE = PREFIX + BUILD.version;
const scope = new URL(self.registration.scope);
const pageUrl = new URL('./', scope).href;
const indexUrl = new URL('./index.html', scope).href;
const precached = new Set(BUILD.files.map((f) => new URL(f, scope).href));

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(BUILD.files.map((f) => new Request(new URL(f, scope), { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'version') event.source?.postMessage({ version: BUILD.version });
});

function isPage(request, url) {
  return request.mode === 'navigate' || url.href === pageUrl || url.href === indexUrl;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.href.startsWith(scope.href)) return;
  if (isPage(request, url)) {
    // Every visit asks for a newer sw.js from here, as it starts. The job belongs to the worker,
    // not to the page: a browser may hold it back while the game's frames keep it busy, and it
    // still runs once the tab is left (a page's own update() was seen to go with its tab).
    event.waitUntil(self.registration.update().catch(() => {}));
    event.respondWith(
      fetch(request).catch(() =>
        caches.open(CACHE).then((cache) => cache.match(indexUrl)).then((cached) => cached ?? Response.error()),
      ),
    );
    return;
  }
  const key = url.origin + url.pathname;
  if (!precached.has(key)) return; // not this version's: the network as usual
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(key))
      .then((cached) => cached ?? fetch(request)),
  );
});
