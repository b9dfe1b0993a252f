// The page's static server: only files inside the site folder once every
// symbolic link is resolved, and no framing by other sites.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer } from '../tools/serve.mjs';

let scratch;
let served;
before(async () => {
    scratch = await mkdtemp(join(tmpdir(), 'morvel-serve-'));
    const siteDir = join(scratch, 'site');
    await mkdir(join(siteDir, 'js'), { recursive: true });
    await mkdir(join(scratch, 'outside'));
    await writeFile(join(siteDir, 'index.html'), '<!doctype html><title>page</title>');
    await writeFile(join(siteDir, 'js', 'app.js'), 'export {};');
    await writeFile(join(scratch, 'outside', 'secret.txt'), 'secret');
    await writeFile(join(scratch, 'site-other.txt'), 'beside');
    await symlink(join(scratch, 'outside', 'secret.txt'), join(siteDir, 'secret.txt'));
    await symlink(join(scratch, 'outside'), join(siteDir, 'outside'));
    await symlink('../site-other.txt', join(siteDir, 'beside.txt'));
    await symlink(join(siteDir, 'js', 'app.js'), join(siteDir, 'linked.js'));
    // The site folder itself reached through a link.
    await symlink(siteDir, join(scratch, 'site-link'));
    served = await startServer(join(scratch, 'site-link'), 0);
});
after(async () => {
    await new Promise((done) => served.server.close(done));
    await rm(scratch, { recursive: true, force: true });
});

test('files inside the site, through links too; nothing a link leads out to', async () => {
    const CASES = [
        ['', 200, 'text/html; charset=utf-8'],
        ['js/app.js', 200, 'text/javascript; charset=utf-8'],
        ['linked.js', 200, 'text/javascript; charset=utf-8'],
        ['secret.txt', 404],
        ['outside/secret.txt', 404],
        ['beside.txt', 404],
        ['..%2Fsite-other.txt', 404],
        ['%2e%2e/outside/secret.txt', 404],
        ['js', 404],
        ['missing.html', 404],
    ];
    for (const [path, code, type] of CASES) {
        const response = await fetch(served.url + path);
        assert.equal(response.status, code, path);
        if (type) assert.equal(response.headers.get('content-type'), type, path);
        if (code === 404) assert.equal(await response.text(), 'not found\n', path);
    }
});

test('every response forbids framing', async () => {
    for (const path of ['', 'missing.html']) {
        const response = await fetch(served.url + path);
        assert.equal(response.headers.get('content-security-policy'), "frame-ancestors 'none'", path);
        assert.equal(response.headers.get('x-frame-options'), 'DENY', path);
    }
});

test('text and the module go gzip-compressed to a client that takes it, each with its digest', async () => {
    const { request } = await import('node:http');
    const { gunzipSync } = await import('node:zlib');
    // fetch() always asks for gzip and unpacks it: a plain request shows the wire.
    const get = (path, headers = {}) => new Promise((done, fail) => {
        request(served.url + path, { headers }, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => done({ status: response.statusCode, headers: response.headers,
                body: Buffer.concat(chunks) }));
        }).on('error', fail).end();
    });
    const CASES = [
        ['gzip, deflate, br', 'gzip'],
        ['br;q=1.0, gzip;q=0.5', 'gzip'],
        ['gzip;q=0', undefined],
        ['identity', undefined],
        [undefined, undefined],
    ];
    for (const [accept, encoding] of CASES) {
        const response = await get('js/app.js', accept === undefined ? {} : { 'Accept-Encoding': accept });
        assert.equal(response.status, 200, accept);
        assert.equal(response.headers['content-encoding'], encoding, accept);
        assert.equal(response.headers.vary, 'Accept-Encoding', accept);
        assert.equal(response.headers['cache-control'], 'no-cache', accept);
        const body = encoding ? gunzipSync(response.body) : response.body;
        assert.equal(body.toString(), 'export {};', accept);
    }
    // Revalidation: the tag of the form asked for answers 304 with no body;
    // the other form's tag, or a changed file, does not.
    const plain = await get('js/app.js');
    const packed = await get('js/app.js', { 'Accept-Encoding': 'gzip' });
    assert.notEqual(plain.headers.etag, packed.headers.etag);
    const again = await get('js/app.js', { 'If-None-Match': plain.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    assert.equal((await get('js/app.js', { 'If-None-Match': packed.headers.etag })).status, 200);
    await writeFile(join(scratch, 'site', 'js', 'app.js'), 'export const changed = 1;');
    const changed = await get('js/app.js', { 'If-None-Match': plain.headers.etag });
    assert.equal(changed.status, 200);
    assert.equal(changed.body.toString(), 'export const changed = 1;');
    assert.notEqual(changed.headers.etag, plain.headers.etag);
    // Errors are never kept.
    assert.equal((await get('missing.html')).headers['cache-control'], 'no-store');
});
