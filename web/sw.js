// Keeps the page's files so that the game starts and plays with no network. Each build has its own cache,
// named after a digest of its files (stamped in when the page is built): a new build is fetched on the next visit
// with the network, takes over at once and drops the old cache. Progress is in the page's storage, not here.
const Build = "@BUILD@";
const Cache = `inkderby-${Build}`;
const Files = ["./", "index.html", "inkderby.js", "inkderby.wasm", "inkderby.data", "manifest.webmanifest",
               "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  // All or nothing: a build half in the cache would start with the code of one and the data of another.
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("inkderby-") && n !== Cache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's own files come from the cache (the address's options do not make another page); anything
// else, such as a script given in the address, goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  const navigation = request.mode === "navigate";
  event.respondWith(caches.open(Cache)
    .then((cache) => cache.match(navigation ? "index.html" : request, { ignoreSearch: navigation }))
    .then((kept) => kept || fetch(request)));
});
