// The wall designer in headless Chromium: it loads clean, gives the bytes of
// morvel-wall --json, shows the analysis's messages at their fields, and
// gives back the wall it was given through files and links.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
    downloadText, ensureDir, nativeJson, nativeRun, openBrowser, openPage, screenshotsDir, site, status, typeInto,
} from './page-harness.mjs';

let session;
let scratch;
before(async () => {
    session = await openBrowser();
    scratch = await mkdtemp(join(tmpdir(), 'morvel-page-'));
});
after(() => session.close());
// Every test fails on a console error, an uncaught error or a request
// outside the origin in any page it opened.
afterEach(() => assert.deepEqual(session.takeProblems(), []));

// Sets a field as a user does: text typed in, a box ticked or cleared.
async function edit(page, path, value) {
    if (typeof value === 'boolean') await page.setChecked(`input[name="${path}"]`, value);
    else await typeInto(page, path, value);
}

// Opens a bundled example and waits until the form shows it (the example
// titles name their case: "ordinary case", "seismic case").
async function openExample(page, name) {
    await page.fill('input[name="Title"]', '');
    await page.click(`#example-${name}`);
    await page.waitForFunction((word) => document.querySelector('input[name="Title"]').value.includes(word), name);
}

describe('loading', () => {
    for (const [width, height, name] of [[1280, 800, 'desktop'], [390, 844, 'phone']]) {
        test(`at ${width} px: analysed, nothing outside its origin, no sideways scroll`, async () => {
            const { page, context } = await openPage(session, { width, height });
            assert.match(await status(page), /^Analysed: PH 129\.39984 kN\/m, stability OK/);
            const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
            assert.ok(widths[0] <= widths[1], `the page is ${widths[0]} px wide in a ${widths[1]} px window`);
            const unlabelled = await page.evaluate(() => [...document.querySelectorAll('input:not([type=file])')]
                .filter((input) => input.labels.length === 0).map((input) => input.name || input.id));
            assert.deepEqual(unlabelled, []);
            const dir = await ensureDir(screenshotsDir());
            await page.screenshot({ path: join(dir, `wall-designer-${name}.png`), fullPage: name === 'desktop' });
            await context.close();
        });
    }

    test('another page cannot frame it', async () => {
        // A context of its own: the refusal is a console error of the framing
        // page, which is what this test wants to see.
        const context = await session.browser.newContext();
        const page = await context.newPage();
        const refused = page.waitForEvent('console', (message) => message.text().includes("frame-ancestors 'none'"));
        await page.setContent(`<iframe src="${session.url}"></iframe>`);
        await refused;
        assert.ok(page.frames()[1].url().startsWith('chrome-error:'), page.frames()[1].url());
        await context.close();
    });
});

// Walls reached from the bundled examples by editing the form, each compared
// with morvel-wall --json of the wall the page saves.
const WALLS = [
    { name: 'ordinary example', example: 'ordinary', edits: {} },
    { name: 'seismic example', example: 'seismic', edits: {} },
    { name: 'cohesionless, steeper friction', example: 'ordinary', edits: { FrictionAngle: '35', Cohesion: '0' } },
    { name: 'level backfill', example: 'ordinary', edits: { Slope: false } },
    { name: 'longer heel, other kh', example: 'seismic', edits: { SeismicCoefficient: '0.12', HeelLength: '3.2' } },
    { name: 'no stability object', example: 'ordinary', edits: { 'Stability-on': false } },
    { name: 'no slab shear check (τa cleared)', example: 'ordinary', edits: { 'Stability.AllowableShearStress': '' } },
    { name: 'taller wall, other bars', example: 'ordinary',
        edits: { WallHeight: '8', StemHeight: '7.3', BarTable: '126.7, 198.6, 286.5, 387.1, 506.7, 794.2', StemBarNo: '5' } },
    { name: 'surcharge on the stem, more wedges', example: 'seismic',
        edits: { SurchargeOn: true, Surcharge: '25.5', Count: '48' } },
    { name: 'heavy cohesive soil, steep slope', example: 'ordinary',
        edits: { Cohesion: '15', UnitWeight: '20.5', SlopeGradient: '1.5', 'Stability.BaseFriction': '0.45' } },
];

describe('the same bytes as morvel-wall --json', () => {
    test('for the bundled examples and walls edited from them', async () => {
        const { page, context } = await openPage(session);
        for (const wall of WALLS) {
            await openExample(page, wall.example);
            for (const [path, value] of Object.entries(wall.edits)) {
                if (path === 'Stability-on') await page.setChecked('#field-Stability-on', value);
                else await edit(page, path, value);
            }
            assert.match(await status(page), /^Analysed/, wall.name);
            const saved = await downloadText(page, 'save-wall');
            const file = join(scratch, `${wall.name.replace(/\W+/g, '-')}.json`);
            await writeFile(file, saved.text);
            const results = await downloadText(page, 'save-results');
            assert.equal(results.text, await nativeJson(file), wall.name);
        }
        await context.close();
    });
});

describe('editing', () => {
    test('an edit changes the results', async () => {
        const { page, context } = await openPage(session);
        const before = await status(page);
        await edit(page, 'FrictionAngle', '34');
        const after = await status(page);
        assert.match(after, /^Analysed: PH /);
        assert.notEqual(after, before);
        await context.close();
    });

    // Each refused value: the field that gets the message (the one edited,
    // also when the message names others), and a piece of the analysis's own
    // message.
    const REFUSALS = [
        { path: 'WallHeight', value: 'six', field: 'WallHeight', says: /"WallHeight" must be a number/ },
        { path: 'WallHeight', value: '-1', field: 'WallHeight', says: /greater than 0/ },
        { path: 'FrictionAngle', value: '95', field: 'FrictionAngle', says: /less than 90/ },
        { path: 'StemBarNo', value: '9', field: 'StemBarNo', says: /BarTable/ },
        { path: 'BackBatter', value: '0.2', field: 'BackBatter', says: /no thickness at its top/ },
        { path: 'Stability.BaseFriction', value: '2', field: 'Stability.BaseFriction', says: /from 0 to 1\.5/ },
    ];
    for (const refusal of REFUSALS) {
        test(`${refusal.path} = ${refusal.value}: the message at its field, the results stale`, async () => {
            const { page, context } = await openPage(session);
            await edit(page, refusal.path, refusal.value);
            const text = await status(page);
            assert.match(text, /^Refused: /);
            assert.match(text, refusal.says);
            const invalid = await page.evaluate(() => [...document.querySelectorAll('.field.invalid')]
                .map((row) => [row.dataset.path, row.querySelector('.message').textContent]));
            assert.equal(invalid.length, 1);
            assert.equal(invalid[0][0], refusal.field);
            assert.match(invalid[0][1], refusal.says);
            assert.ok(await page.locator('#results-area.stale').isVisible());
            assert.ok(await page.locator('#stale-note').isVisible());
            assert.ok(await page.locator('#save-results').isDisabled());
            await edit(page, refusal.path, refusal.path === 'BackBatter' ? '0.02' : '');
            await context.close();
        });
    }

    // Whatever fails while the results are shown (here a report the page
    // cannot lay out, and the module trapping) leaves them marked stale, and
    // the next wall is shown again (after a trap, by a fresh instance).
    test('a failure while showing results marks them stale and says so', async () => {
        const { page, context } = await openPage(session);
        for (const [fault, says] of [['report', /could not be shown: \w/],
            ['trap', /could not be shown: the analysis stopped \(.+\); it has been restarted$/]]) {
            await page.evaluate((which) => {
                const { morvel } = window.morvelPage;
                if (which === 'report') {
                    const analyse = morvel.analyse;
                    morvel.analyse = (text) => {
                        morvel.analyse = analyse;
                        return { ...analyse.call(morvel, text), json: '{"critical": null}' };
                    };
                } else {
                    morvel.exports = { ...morvel.exports,
                        morvel_page_analyse: () => { throw new WebAssembly.RuntimeError('unreachable'); } };
                }
            }, fault);
            await edit(page, 'FrictionAngle', '34');
            const text = await status(page);
            assert.match(text, /^Refused: the results of this wall could not be shown/, fault);
            assert.match(text, says, fault);
            assert.ok(await page.locator('#results-area.stale').isVisible(), fault);
            assert.match(await page.textContent('#stale-note'), /could not be shown/, fault);
            assert.ok(await page.locator('#save-results').isDisabled(), fault);
            await edit(page, 'FrictionAngle', '30.0');
            assert.match(await status(page), /^Analysed: PH 129\.39984 kN\/m/, fault);
            assert.equal(await page.locator('#results-area.stale').count(), 0, fault);
        }
        await context.close();
    });

    test('a refused wall followed by a good one shows fresh results', async () => {
        const { page, context } = await openPage(session);
        await edit(page, 'UnitWeight', '0');
        assert.match(await status(page), /^Refused: /);
        await edit(page, 'UnitWeight', '19');
        assert.match(await status(page), /^Analysed: PH 129\.39984 kN\/m/);
        assert.equal(await page.locator('#results-area.stale').count(), 0);
        assert.equal(await page.locator('.field.invalid').count(), 0);
        await context.close();
    });
});

describe('files and links', () => {
    test('opening a saved wall, and following the link, give back the same wall', async () => {
        const { page, context } = await openPage(session);
        await openExample(page, 'seismic');
        // Numbers keep the decimals they were typed with.
        await edit(page, 'FrictionAngle', '33.250');
        await edit(page, 'Stability.AllowableBearing', '3.5e2');
        const saved = await downloadText(page, 'save-wall');
        assert.match(saved.text, /"FrictionAngle": 33\.250/);
        assert.match(saved.text, /"AllowableBearing": 3\.5e2/);
        const results = await downloadText(page, 'save-results');
        await page.waitForFunction(() => window.morvelPage.linkIsCurrent);
        const link = page.url();
        assert.match(link, /#wall=/);

        const opened = await openPage(session);
        await opened.page.setInputFiles('#open-file', {
            name: saved.name, mimeType: 'application/json', buffer: Buffer.from(saved.text),
        });
        await opened.page.waitForFunction(() => document.querySelector('#status').textContent.includes('PH'));
        assert.equal((await downloadText(opened.page, 'save-wall')).text, saved.text);
        assert.equal((await downloadText(opened.page, 'save-results')).text, results.text);
        await opened.context.close();

        const linked = await openPage(session, { hash: link.slice(link.indexOf('#')) });
        assert.equal((await downloadText(linked.page, 'save-wall')).text, saved.text);
        await linked.context.close();
        await context.close();
    });

    test('a file that is not a wall description is refused and the wall kept', async () => {
        const { page, context } = await openPage(session);
        const before = await status(page);
        await page.setInputFiles('#open-file', { name: 'x.json', mimeType: 'application/json', buffer: Buffer.from('[1, 2]') });
        await page.waitForFunction(() => document.querySelector('#status').textContent.startsWith('Refused'));
        assert.match(await status(page), /x\.json is not a wall description: .*JSON object/);
        assert.equal(await page.inputValue('input[name="WallHeight"]'), '6.0');
        await edit(page, 'WallHeight', '6.0');
        assert.equal(await status(page), before);
        await context.close();
    });

    test('a value the form cannot show stays as the file wrote it until the field is edited', async () => {
        const { page, context } = await openPage(session);
        await openExample(page, 'ordinary');
        const wall = JSON.parse((await downloadText(page, 'save-wall')).text);
        for (const [field, value, says] of [['Slope', 5, /"Slope" must be true or false/],
            ['WallHeight', { metres: 6 }, /"WallHeight" must be a number/]]) {
            const file = JSON.stringify({ ...wall, [field]: value }, null, 2);
            await page.setInputFiles('#open-file', { name: 'odd.json', mimeType: 'application/json', buffer: Buffer.from(file) });
            await page.waitForFunction(() => document.querySelector('#status').textContent.startsWith('Refused'));
            assert.match(await status(page), says);
            assert.equal(await page.locator('.field.invalid').getAttribute('data-path'), field);
            if (field === 'Slope') {
                assert.match((await downloadText(page, 'save-wall')).text, /"Slope": 5,/);
                await page.setChecked('input[name="Slope"]', true);
            } else {
                await edit(page, 'WallHeight', '6.0');
            }
            assert.match(await status(page), /^Analysed: PH 129\.39984 kN\/m/);
        }
        await context.close();
    });

    // Files as morvel-wall reads them: each is opened in the page and given
    // to morvel-wall under the same name. The page shows what morvel-wall
    // gives, the same results or the same message, and the wall it saves
    // reads the same way again: nothing is altered on the way in or out.
    const ordinary = () => JSON.parse(readFileSync(join(site(), 'examples/cantilever-wall.json'), 'utf8'));
    const changed = (change) => () => {
        const wall = ordinary();
        change(wall);
        return Buffer.from(JSON.stringify(wall, null, 2));
    };
    const FILES = [
        { name: 'no allowable shear stress', bytes: changed((w) => delete w.Stability.AllowableShearStress), slabs: 0 },
        { name: 'misspelt stability member', bytes: changed((w) => { w.Stability.SlidingFactr = 3.0; }) },
        { name: 'a number as a string', bytes: changed((w) => { w.WallHeight = '6.0'; }) },
        { name: 'a number as the title', bytes: changed((w) => { w.Title = 5; }) },
        { name: 'null as the title', bytes: changed((w) => { w.Title = null; }) },
        { name: 'an object as the title', bytes: changed((w) => { w.Title = { text: 'wall' }; }) },
        { name: 'a line break in the title', bytes: changed((w) => { w.Title = 'first\nsecond'; }), slabs: 2 },
        { name: 'nested bar table', bytes: changed((w) => { w.BarTable = [w.BarTable.slice(0, 3), w.BarTable.slice(3)]; }) },
        { name: 'a bar table as a string', bytes: changed((w) => { w.BarTable = w.BarTable.join(', '); }) },
        { name: 'an empty bar table', bytes: changed((w) => { w.BarTable = []; }) },
        { name: 'a number beyond range', bytes: () => Buffer.from(changed(() => {})().toString().replace(/("Cohesion": )[^,]+/, '$11e999')) },
        { name: 'invalid UTF-8 in the title', bytes: () => Buffer.concat([Buffer.from('{"Title": "caf'), Buffer.from([0xe9]), Buffer.from('"}')]) },
        { name: 'UTF-16', bytes: () => Buffer.from('\ufeff' + changed(() => {})().toString(), 'utf16le') },
    ];
    test('a file shows what morvel-wall gives for it, and is saved unaltered', async () => {
        const { page, context } = await openPage(session);
        for (const file of FILES) {
            const name = `${file.name.replace(/\W+/g, '-')}.json`;
            const bytes = file.bytes();
            await writeFile(join(scratch, name), bytes);
            const native = await nativeRun(scratch, name);
            await page.evaluate(() => { document.querySelector('#status').textContent = ''; });
            await page.setInputFiles('#open-file', { name, mimeType: 'application/json', buffer: bytes });
            await page.waitForFunction(() => document.querySelector('#status').textContent !== '');
            const shown = await status(page);
            if (native.code === 0) {
                assert.match(shown, /^Analysed: /, file.name);
                assert.equal((await downloadText(page, 'save-results')).text, native.stdout, file.name);
                const slabs = await page.locator('#results caption', { hasText: 'Shear of the footing slabs' }).count();
                assert.equal(slabs, file.slabs === 0 ? 0 : 1, file.name);
            } else {
                assert.equal(native.code, 2, `${file.name}: ${native.message}`);
                assert.ok(shown.startsWith('Refused: ') && shown.includes(native.message),
                    `${file.name}: the page says "${shown}", morvel-wall "${native.message}"`);
                assert.ok(await page.locator('#save-results').isDisabled(), file.name);
            }
            if (!shown.includes('is not a wall description')) {
                const saved = await downloadText(page, 'save-wall');
                await writeFile(join(scratch, `saved-${name}`), saved.text);
                const again = await nativeRun(scratch, `saved-${name}`);
                assert.deepEqual([again.code, again.stdout, again.message], [native.code, native.stdout, native.message],
                    `${file.name}, saved`);
            }
        }
        await context.close();
    });

    test('a file above 16 MiB is refused before it is read, with morvel-wall\'s message', async () => {
        const file = join(scratch, 'big.json');
        await writeFile(file, `{"Title": "${'x'.repeat(17 << 20)}"}`);
        const native = await nativeRun(scratch, 'big.json');
        assert.equal(native.message, 'input big.json is larger than 16 MiB; expected a wall description (JSON)');
        const { page, context } = await openPage(session);
        const before = await status(page);
        await page.setInputFiles('#open-file', file);
        await page.waitForFunction(() => document.querySelector('#status').textContent.startsWith('Refused'));
        assert.equal(await status(page), `Refused: ${native.message}; the wall in the form is kept`);
        assert.equal(await page.inputValue('input[name="WallHeight"]'), '6.0');
        await edit(page, 'WallHeight', '6.0');
        assert.equal(await status(page), before);
        await context.close();
    });

    // A link that cannot be read shows nothing as analysed, and says so
    // until the user opens a wall.
    const BAD_LINKS = [
        { name: 'a broken %-escape', hash: '#wall=%7B%ZZ', says: /^Refused: the link could not be read: its %-escapes/ },
        { name: 'cut short', hash: `#wall=${encodeURIComponent('{"Title": "wall", "WallHeight": 6')}`,
            says: /^Refused: the link is not a wall description: line 1, column \d+: .*; open an example or a file$/ },
    ];
    for (const link of BAD_LINKS) {
        test(`a link ${link.name}: said, and nothing shown as analysed`, async () => {
            const { page, context } = await openPage(session, { hash: link.hash });
            await page.waitForTimeout(400);  // longer than the address bar's delay
            assert.match(await status(page), link.says);
            assert.equal(await page.locator('#results > *').count(), 0);
            assert.equal(await page.locator('#section-drawing > *').count(), 0);
            assert.ok(await page.locator('#save-results').isDisabled());
            assert.equal(await page.inputValue('input[name="WallHeight"]'), '');
            await page.click('#example-ordinary');
            await page.waitForFunction(() => document.querySelector('#status').textContent.startsWith('Analysed'));
            await context.close();
        });
    }

    test('a wall the form would alter is refused, not shown changed', async () => {
        const { page, context } = await openPage(session);
        // A form that drops a member, as a fault of the page would.
        await page.evaluate(() => {
            const { form } = window.morvelPage;
            const show = form.show.bind(form);
            form.show = (description) => {
                const copy = new description.constructor();
                for (const [name, value] of description.members) if (name !== 'Cohesion') copy.set(name, value);
                show(copy);
            };
        });
        await page.click('#example-seismic');
        await page.waitForFunction(() => document.querySelector('#status').textContent.startsWith('Refused'));
        assert.match(await status(page), /the seismic example cannot be shown in the form without changing "Cohesion"/);
        await context.close();
    });

    test('the calculation sheet lists the inputs as the analysis read them', async () => {
        const { page, context } = await openPage(session);
        await page.emulateMedia({ media: 'print' });
        await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
        const rows = await page.locator('#sheet-inputs tr').count();
        assert.ok(rows > 40, `${rows} rows`);
        assert.ok(await page.locator('.sheet').isVisible());
        assert.ok(!(await page.locator('#wall-form').isVisible()));
        await context.close();
    });
});
