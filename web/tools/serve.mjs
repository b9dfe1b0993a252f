// A static file server for the web page, on the loopback interface only:
//   node web/tools/serve.mjs SITE_DIR [--port N]   (N = 0: any free port)
// Prints the page's URL once it listens. It serves files under SITE_DIR and
// nothing else: no directory listings, no path outside the folder (the path
// with every symbolic link resolved must stay inside it), GET and HEAD only.
// No other site may frame the page (frame-ancestors, X-Frame-Options): a
// framing page could lay its own controls over the form.
// Text and the module go gzip-compressed to a client that accepts it (each
// file compressed once, kept until it changes); every file carries its
// content's digest as its ETag and is revalidated on each use (no-cache), so
// a browser keeps the module and sends it again only when it has changed.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import process from 'node:process';
import { gzipSync } from 'node:zlib';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
};

// Sent with every response. A meta element cannot carry frame-ancestors, so
// the page's own policy (in index.html) leaves framing to these.
export const SECURITY_HEADERS = {
    'X-Content-Type-Options': 'nosniff',
    'Content-Security-Policy': "frame-ancestors 'none'",
    'X-Frame-Options': 'DENY',
};

// What is worth compressing: text, and the module (a third of its size).
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.css', '.json', '.svg', '.wasm']);

// Whether the request's Accept-Encoding takes gzip (and not with q=0).
export function acceptsGzip(header = '') {
    return header.split(',').some((part) => {
        const [coding, ...params] = part.trim().toLowerCase().split(';').map((t) => t.trim());
        if (coding !== 'gzip' && coding !== '*') return false;
        const q = params.find((p) => p.startsWith('q='));
        return !q || Number(q.slice(2)) > 0;
    });
}

export async function startServer(siteDir, port = 0) {
    const root = await realpath(resolve(siteDir));
    // A file's bytes, digest and gzip form, by path, while its size and
    // modification time stay the same.
    const files = new Map();
    const prepared = async (file) => {
        const { size, mtimeMs } = await stat(file);
        const known = files.get(file);
        if (known && known.size === size && known.mtimeMs === mtimeMs) return known;
        const body = await readFile(file);
        const digest = createHash('sha256').update(body).digest('base64url').slice(0, 22);
        // Each form of the file has a tag of its own, as HTTP wants of a strong one.
        const entry = {
            size, mtimeMs, body, etag: `"${digest}"`, gzipEtag: `"${digest}-gzip"`,
            gzip: COMPRESSED.has(extname(file)) ? gzipSync(body, { level: 9 }) : null,
        };
        files.set(file, entry);
        return entry;
    };
    const server = createServer(async (request, response) => {
        const send = (status, body, type = 'text/plain; charset=utf-8', headers = { 'Cache-Control': 'no-store' }) => {
            response.writeHead(status, { 'Content-Type': type, ...headers, ...SECURITY_HEADERS });
            response.end(request.method === 'HEAD' ? undefined : body);
        };
        if (request.method !== 'GET' && request.method !== 'HEAD') return send(405, 'method not allowed\n');
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        } catch {
            return send(400, 'bad request\n');
        }
        if (path.endsWith('/')) path += 'index.html';
        const inside = (name) => name.startsWith(root + sep);
        if (!inside(resolve(join(root, path))) || path.includes('\0')) return send(404, 'not found\n');
        try {
            // A symbolic link inside the folder may lead out of it: only
            // where it leads counts.
            const file = await realpath(join(root, path));
            if (!inside(file) || !(await stat(file)).isFile()) return send(404, 'not found\n');
            const entry = await prepared(file);
            const gzip = entry.gzip !== null && acceptsGzip(request.headers['accept-encoding']);
            const etag = gzip ? entry.gzipEtag : entry.etag;
            const headers = { 'Cache-Control': 'no-cache', ETag: etag, Vary: 'Accept-Encoding' };
            if (request.headers['if-none-match']?.split(',').map((t) => t.trim()).includes(etag)) {
                response.writeHead(304, { ...headers, ...SECURITY_HEADERS });
                return response.end();
            }
            if (gzip) headers['Content-Encoding'] = 'gzip';
            send(200, gzip ? entry.gzip : entry.body, TYPES[extname(file)] ?? 'application/octet-stream', headers);
        } catch {
            send(404, 'not found\n');
        }
    });
    await new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(port, '127.0.0.1', done);
    });
    return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const args = process.argv.slice(2);
    const site = args.find((a) => !a.startsWith('--'));
    const portIndex = args.indexOf('--port');
    const port = portIndex >= 0 ? Number(args[portIndex + 1]) : 8080;
    if (!site || !Number.isInteger(port) || port < 0 || port > 65535) {
        process.stderr.write('usage: node serve.mjs SITE_DIR [--port N]\n');
        process.exit(2);
    }
    const { url } = await startServer(site, port);
    process.stdout.write(`The wall designer is at ${url} (Ctrl-C stops it)\n`);
}
