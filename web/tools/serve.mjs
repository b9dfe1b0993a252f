// A static file server for the web page, on the loopback interface only:
//   node web/tools/serve.mjs SITE_DIR [--port N]   (N = 0: any free port)
// Prints the page's URL once it listens. It serves files under SITE_DIR and
// nothing else: no directory listings, no path outside the folder (the
// resolved path must stay inside it), GET and HEAD only.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import process from 'node:process';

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

export async function startServer(siteDir, port = 0) {
    const root = resolve(siteDir);
    const server = createServer(async (request, response) => {
        const send = (status, body, type = 'text/plain; charset=utf-8') => {
            response.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store',
                'X-Content-Type-Options': 'nosniff' });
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
        const file = resolve(join(root, path));
        if (!file.startsWith(root + sep) || path.includes('\0')) return send(404, 'not found\n');
        try {
            if (!(await stat(file)).isFile()) return send(404, 'not found\n');
            send(200, await readFile(file), TYPES[extname(file)] ?? 'application/octet-stream');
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
