// What every browser test of the page shares: the site served on 127.0.0.1,
// Debian's chromium driven by playwright-core, and a page that records every
// console error, page error and request that leaves the page's origin.
import { mkdir } from 'node:fs/promises';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import process from 'node:process';
import { chromium } from 'playwright-core';
import { startServer } from '../tools/serve.mjs';

const run = promisify(execFile);

function required(name) {
    const value = process.env[name];
    if (!value) throw new Error(`${name} is not set: run the page's tests through ctest`);
    return value;
}

export const site = () => required('MORVEL_WEB_SITE');
export const screenshotsDir = () => process.env.MORVEL_WEB_SCREENSHOTS ?? 'screenshots';

// The session's `problems` gathers those of every page it opened; each test
// takes them (takeProblems) and fails on any.
export async function openBrowser() {
    const { server, url } = await startServer(site(), 0);
    const browser = await chromium.launch({
        executablePath: process.env.MORVEL_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox', '--disable-gpu'],
    });
    return {
        url,
        browser,
        problems: [],
        takeProblems() {
            return this.problems.splice(0);
        },
        async close() {
            await browser.close();
            await new Promise((done) => server.close(done));
        },
    };
}

// A fresh page at the given size, loaded and analysed; the session's
// `problems` collects its console errors, uncaught errors and requests to
// other origins (which are refused, so a test never reaches the network).
// The page's service worker is blocked unless a test asks for it, so that
// every request is one the test sees.
export async function openPage(session, { width = 1280, height = 800, hash = '', serviceWorkers = 'block' } = {}) {
    const context = await session.browser.newContext({ viewport: { width, height }, acceptDownloads: true,
        serviceWorkers });
    const page = await context.newPage();
    // The page asks before another wall replaces an edited one: a test
    // answers through page.dialogAnswer (yes unless told), and every
    // question asked is kept in page.dialogs.
    page.dialogs = [];
    page.dialogAnswer = true;
    page.on('dialog', (dialog) => {
        page.dialogs.push(dialog.message());
        return page.dialogAnswer ? dialog.accept() : dialog.dismiss();
    });
    const { problems } = session;
    const origin = new URL(session.url).origin;
    await context.route('**/*', (route) => {
        const requested = new URL(route.request().url());
        if (requested.origin === origin || requested.protocol === 'data:' || requested.protocol === 'blob:') {
            return route.continue();
        }
        problems.push(`request outside the origin: ${requested.href}`);
        return route.abort();
    });
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    await page.goto(session.url + hash);
    await page.waitForSelector('body.ready');
    return { page, context };
}

// The status line once the latest edit is analysed: edits are analysed
// once a frame, so an edit still waiting for its frame is analysed first.
export async function status(page) {
    await settle(page);
    return page.textContent('#status');
}

export async function settle(page) {
    await page.evaluate(() => window.morvelPage?.flush());
}

// Types a value into a field (by its path, "WallHeight" or
// "Stability.BaseFriction") as a user does: select all, type.
// The page then analyses it (in its worker, or once a frame), and this
// waits for that.
export async function typeInto(page, path, text) {
    const input = page.locator(`input[name="${path}"]`);
    await input.fill(text);
    await settle(page);
}

// The text of a download started by clicking the button.
export async function downloadText(page, buttonId) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(`#${buttonId}`)]);
    const stream = await download.createReadStream();
    const chunks = [];
    for await (const chunk of stream) chunks.push(chunk);
    return { name: download.suggestedFilename(), text: Buffer.concat(chunks).toString('utf8') };
}

// morvel-wall --json of a description file.
export async function nativeJson(file) {
    const { stdout } = await run(required('MORVEL_WALL'), ['--json', file], { maxBuffer: 64 << 20 });
    return stdout;
}

// morvel-wall's calculation sheet of a description file.
export async function nativeSheet(file) {
    const { stdout } = await run(required('MORVEL_WALL'), [file, '--sheet', '-', '-o', '/dev/null'],
        { maxBuffer: 64 << 20 });
    return stdout;
}

// morvel-wall's text report of a description file.
export async function nativeText(file) {
    const { stdout } = await run(required('MORVEL_WALL'), [file], { maxBuffer: 64 << 20 });
    return stdout;
}

// morvel-wall --json run in a folder on a file of it, named as the page
// names it: {code, stdout, message}, the message without "morvel-wall: "
// and the file's name in front, as the page shows it.
export async function nativeRun(dir, name) {
    try {
        const { stdout } = await run(required('MORVEL_WALL'), ['--json', name], { cwd: dir, maxBuffer: 64 << 20 });
        return { code: 0, stdout, message: '' };
    } catch (failure) {
        const first = failure.stderr.split('\n')[0].replace(/^morvel-wall: /, '');
        return { code: failure.code, stdout: failure.stdout, message: first.replace(`${name}: `, '') };
    }
}

export async function ensureDir(dir) {
    await mkdir(dir, { recursive: true });
    return dir;
}
