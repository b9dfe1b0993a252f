// The page's service worker: it keeps the page, its module and the bundled
// examples, so that the page opens, analyses and opens an example with no
// network once it has been loaded. Each request goes to the network first
// (a rebuilt site is seen at once) and the copy kept is the answer only when
// the network fails; every answer from the page's origin refreshes its copy.

const CACHE = 'morvel-wall-designer';
const SITE = [
    './', 'index.html', 'style.css', 'morvel-page.wasm',
    'examples/cantilever-wall.json', 'examples/cantilever-wall-seismic.json',
    'js/analysis-worker.js', 'js/app.js', 'js/check-working.js', 'js/dom-patch.js', 'js/field-groups.js', 'js/figures.js',
    'js/morvel-module.js', 'js/result-cells.js', 'js/results-view.js', 'js/section-drawing.js', 'js/sizing-panel.js',
    'js/thrust-plot.js', 'js/wall-description.js', 'js/wall-form.js', 'js/wall-history.js', 'js/what-it-takes.js',
];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        try {
            const response = await fetch(request);
            if (response.ok) await cache.put(request, response.clone());
            return response;
        } catch (error) {
            const kept = await cache.match(request, { ignoreSearch: true });
            if (kept) return kept;
            throw error;
        }
    })());
});
