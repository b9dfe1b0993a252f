// The calculation sheet in the browser: the page's module renders the sheet
// morvel-wall writes, and Chromium prints it to A4 with every block inside
// its page and every page numbered. The printed pages are left as PNG files
// in the screenshots folder (sheet-<wall>-<page>.png) for people to look at.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import process from 'node:process';
import { chromium } from 'playwright-core';
import { ensureDir, screenshotsDir, site } from './page-harness.mjs';

const run = promisify(execFile);
const CHROMIUM = process.env.MORVEL_CHROMIUM || '/usr/bin/chromium';
// The bundled examples, a wall with its title block filled in and its
// members checked in both cases, and two walls of the fuzz target's seeds.
const WALLS = [
    ['cantilever-wall', () => join(site(), 'examples/cantilever-wall.json')],
    ['cantilever-wall-seismic', () => join(site(), 'examples/cantilever-wall-seismic.json')],
    ['signed-wall', () => join(process.cwd(), '../../analysis/tests/sheet/signed-wall.json')],
    // No Stability object, a design warning; a derived stem height and a note.
    ['tall-level-wall', () => join(process.cwd(), '../../analysis/fuzz/seeds/tall-level-wall.json')],
    ['stem-height-derived', () => join(process.cwd(), '../../analysis/fuzz/seeds/stem-height-derived.json')],
];

async function morvelWallSheet(file) {
    const { stdout } = await run(process.env.MORVEL_WALL, [file, '--sheet', '-', '-o', '/dev/null'],
        { maxBuffer: 64 << 20 });
    return stdout;
}

async function havePoppler() {
    try {
        await run('pdfinfo', ['-v']);
        return true;
    } catch {
        return false;
    }
}

let browser;
let work;
before(async () => {
    browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox', '--disable-gpu'] });
    work = await mkdtemp(join(tmpdir(), 'morvel-sheet-'));
});
after(async () => {
    await browser?.close();
    if (work) await rm(work, { recursive: true, force: true });
});

test('the page module renders the sheet morvel-wall writes', async () => {
    const { loadMorvelModule } = await import(join(site(), 'js', 'morvel-module.js'));
    const morvel = await loadMorvelModule(await readFile(join(site(), 'morvel-page.wasm')));
    for (const [name, file] of WALLS) {
        const printed = morvel.sheet(await readFile(file()));
        assert.ok(printed.ok, printed.error);
        assert.equal(printed.sheet, await morvelWallSheet(file()), name);
    }
    const refused = morvel.sheet('{"Slope": 1}');
    assert.equal(refused.ok, false);
    assert.equal(refused.error, morvel.analyse('{"Slope": 1}').error);
});

// Every block of each page block (headings, paragraphs, table rows, the
// drawing) lies inside the page less its margins, and no cell's text runs
// out of its cell: with the renderer's own pagination, this is what "no
// element cut at a page edge" means. Returns the pages' numbers as printed.
async function checkLayout(page) {
    return page.evaluate(() => {
        const mm = 96 / 25.4;
        const faults = [];
        const numbers = [];
        for (const sheet of document.querySelectorAll('.page')) {
            const box = sheet.getBoundingClientRect();
            // The drawing has a landscape page.
            const [width, height] = sheet.classList.contains('landscape') ? [297, 210] : [210, 297];
            if (Math.abs(box.height - height * mm) > 1 || Math.abs(box.width - width * mm) > 1) {
                faults.push(`${sheet.id} is ${box.width}×${box.height} px, not A4 ${width} × ${height} mm`);
            }
            const inside = { top: box.top + 10 * mm - 1, bottom: box.bottom - 10 * mm + 1,
                left: box.left + 16 * mm - 1, right: box.right - 12 * mm + 1 };
            for (const block of sheet.querySelectorAll('table.title-block, h1, h2, h3, p, tr, .drawing svg')) {
                const r = block.getBoundingClientRect();
                if (r.top < inside.top || r.bottom > inside.bottom || r.left < inside.left || r.right > inside.right) {
                    faults.push(`${sheet.id}: ${block.tagName} "${block.textContent.slice(0, 40)}" leaves the page (${Math.round(r.bottom - inside.bottom)} px below)`);
                }
            }
            for (const cell of sheet.querySelectorAll('td, th')) {
                if (cell.scrollWidth > cell.clientWidth + 1) {
                    faults.push(`${sheet.id}: cell "${cell.textContent.slice(0, 40)}" is cut`);
                }
            }
            numbers.push(sheet.querySelector('.sheet-number')?.textContent ?? '');
        }
        const wide = [...document.querySelectorAll('.page')].map((sheet) => sheet.classList.contains('landscape'));
        return { faults, numbers, wide };
    });
}

for (const [name, file] of WALLS) {
    test(`the printed sheet of ${name}: A4 pages, nothing cut, every page numbered`, async () => {
        const html = await morvelWallSheet(file());
        const context = await browser.newContext();
        const page = await context.newPage();
        const outside = [];
        await context.route('**/*', (route) => {
            outside.push(route.request().url());
            return route.abort();
        });
        await page.setContent(html, { waitUntil: 'load' });
        await page.emulateMedia({ media: 'print' });
        const { faults, numbers, wide } = await checkLayout(page);
        assert.deepEqual(faults, []);
        const count = numbers.length;
        assert.ok(count > 1);
        assert.deepEqual(numbers, Array.from({ length: count }, (_, k) => `${k + 1} of ${count}`));
        assert.deepEqual(outside, [], 'the sheet asked for something outside itself');

        const pdf = join(work, `${name}.pdf`);
        await page.pdf({ path: pdf, preferCSSPageSize: true, printBackground: true });
        await context.close();
        if (await havePoppler()) {
            const { stdout } = await run('pdfinfo', ['-f', '1', '-l', `${count}`, pdf]);
            assert.equal(Number(/Pages:\s+(\d+)/.exec(stdout)[1]), count, 'one printed page per sheet');
            // Each printed page is A4, in the orientation of its page block.
            const sizes = [...stdout.matchAll(/Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/g)]
                .map(([, w, h]) => Number(w) > Number(h));
            assert.deepEqual(sizes, wide);
            assert.equal([...stdout.matchAll(/Page\s+\d+ size:.*\(A4\)/g)].length, count);
            for (let p = 1; p <= count; p++) {
                const text = (await run('pdftotext', ['-f', `${p}`, '-l', `${p}`, '-layout', pdf, '-'])).stdout;
                assert.ok(text.includes(`${p} of ${count}`), `printed page ${p} has its number`);
            }
            const dir = screenshotsDir();
            await ensureDir(dir);
            // The pages of an earlier, longer sheet would be left beside them.
            for (const file of await readdir(dir)) {
                if (new RegExp(`^sheet-${name}-\\d+\\.png$`).test(file)) await rm(join(dir, file));
            }
            await run('pdftoppm', ['-r', '80', '-png', pdf, join(dir, `sheet-${name}`)]);
        }
    });
}

// The command docs/morvel-wall.md gives for a PDF, as it is written (with
// --no-sandbox, which Chromium needs when run as root).
test('headless Chromium prints the sheet file to a PDF of its pages', async () => {
    const [name, file] = WALLS[0];
    const html = join(work, 'wall.html');
    await writeFile(html, await morvelWallSheet(file()));
    const pdf = join(work, 'wall.pdf');
    await run(CHROMIUM, ['--headless', '--no-sandbox', '--disable-gpu', '--no-pdf-header-footer',
        `--print-to-pdf=${pdf}`, html], { cwd: work });
    const bytes = await readFile(pdf);
    assert.equal(bytes.subarray(0, 5).toString(), '%PDF-', name);
    if (await havePoppler()) {
        const pages = (await readFile(html, 'utf8')).split('<div class="page').length - 1;
        const { stdout } = await run('pdfinfo', [pdf]);
        assert.equal(Number(/Pages:\s+(\d+)/.exec(stdout)[1]), pages);
        assert.match(stdout, /\(A4\)/);
    }
});
