// The wall designer as a design tool, in headless Chromium: the results stay
// in view while the form scrolls, every check opens its working (the text
// report's loads and figures), edits can be undone and redone (also with Back
// and Forward), an opened wall never replaces an edited one unasked, numbers
// being typed are not refused, every control is reachable and visible from
// the keyboard, and the page works offline once loaded.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
    downloadText, ensureDir, nativeSheet, nativeText, openBrowser, openPage, screenshotsDir, settle, status, typeInto,
} from './page-harness.mjs';

let session;
let scratch;
before(async () => {
    session = await openBrowser();
    scratch = await mkdtemp(join(tmpdir(), 'morvel-designing-'));
});
after(() => session.close());
afterEach(() => assert.deepEqual(session.takeProblems(), []));

const ORDINARY_ANALYSED = /^Analysed: the wall OK; PH 129\.40 kN\/m$/;

async function openExample(page, name) {
    await page.click(`#example-${name}`);
    await page.waitForFunction((word) => document.querySelector('input[name="Title"]').value.includes(word), name);
}

// A failing wall: both cases slide with the base friction at 0.3.
async function openFailingWall(page) {
    await openExample(page, 'seismic');
    await typeInto(page, 'Stability.BaseFriction', '0.3');
    await settle(page);
    // What it takes comes from its own worker once the edit is committed and
    // redraws the checks' rows: measure the settled page, not the one before.
    await page.waitForSelector('table.checks .hint');
}

// How much of an element's box the window shows (0 to 1 of its height),
// and its box.
function visibleShare(page, selector) {
    return page.locator(selector).first().evaluate((node) => {
        const box = node.getBoundingClientRect();
        const top = Math.max(box.top, 0);
        const bottom = Math.min(box.bottom, window.innerHeight);
        const wide = box.left >= -1 && box.right <= window.innerWidth + 1;
        return { share: box.height > 0 && wide ? Math.max(0, bottom - top) / box.height : 0,
            width: box.width, height: box.height };
    });
}

describe('results first', () => {
    test('at 1280 × 800 the form, the verdict of every check and the drawing stay in view while the form scrolls',
        async () => {
            const { page, context } = await openPage(session);
            for (const wall of ['ordinary', 'failing']) {
                if (wall === 'failing') await openFailingWall(page);
                const depth = await page.evaluate(() => document.querySelector('.inputs').scrollHeight);
                for (const scrollTop of [0, depth / 2, depth]) {
                    await page.evaluate((y) => { document.querySelector('.inputs').scrollTop = y; }, scrollTop);
                    const where = `${wall}, form scrolled to ${scrollTop}`;
                    assert.equal(await page.evaluate(() => window.scrollY), 0, where);
                    assert.equal((await visibleShare(page, '#status')).share, 1, where);
                    const rows = await page.locator('table.checks > tbody > tr:not(.working)').count();
                    assert.ok(rows >= 5, where);
                    for (let k = 0; k < rows; ++k) {
                        const row = `table.checks > tbody > tr:not(.working) >> nth=${k}`;
                        assert.equal((await visibleShare(page, row)).share, 1, `${where}: check row ${k}`);
                    }
                    const drawing = await visibleShare(page, '#section-drawing svg');
                    assert.equal(drawing.share, 1, where);
                    assert.ok(drawing.height >= 250, `${where}: the drawing is ${drawing.height} px high`);
                    // Some field of the form is in view beside them.
                    const fieldsInView = await page.evaluate(() => [...document.querySelectorAll('.inputs input:not([type=file])')]
                        .filter((input) => {
                            const box = input.getBoundingClientRect();
                            return box.top >= 0 && box.bottom <= window.innerHeight;
                        }).length);
                    assert.ok(fieldsInView >= 3, where);
                }
            }
            // A failing wall's status is red on red, never on green, and names
            // each failing case and check.
            const look = await page.evaluate(() => {
                const style = getComputedStyle(document.getElementById('status'));
                const rgb = (text) => text.match(/\d+/g).map(Number);
                return { color: rgb(style.color), background: rgb(style.backgroundColor) };
            });
            assert.ok(look.color[0] > 150 && look.color[1] < 80, `status text ${look.color}`);
            assert.ok(look.background[0] > look.background[1], `status background ${look.background}`);
            assert.match(await status(page), /FAILS: ordinary case: sliding Fs 1\.280, required ≥ 1\.500; seismic case: sliding Fs/);
            await context.close();
        });

    test('at 390 px the verdict stays in view, the drawing is legible and wide tables scroll to their verdicts',
        async () => {
            const { page, context } = await openPage(session, { width: 390, height: 844 });
            await openFailingWall(page);
            const depth = await page.evaluate(() => document.documentElement.scrollHeight);
            for (const y of [0, depth / 3, depth / 2, depth]) {
                await page.evaluate((top) => window.scrollTo(0, top), y);
                const box = await visibleShare(page, '#status');
                assert.equal(box.share, 1, `scrolled to ${y}`);
                assert.match(await page.textContent('#status'), /FAILS: ordinary case: sliding/);
            }
            // The checks and the drawing come before the form.
            const order = await page.evaluate(() => ['table.checks', '#section-drawing', '#wall-form']
                .map((selector) => document.querySelector(selector).getBoundingClientRect().top + window.scrollY));
            assert.ok(order[0] < order[1] && order[1] < order[2], `${order}`);
            // The drawing's own zoom keeps its text readable (its labels 8 px
            // high or more), the drawing scrolling sideways in its box.
            const text = await page.evaluate(() => {
                const heights = [...document.querySelectorAll('#section-drawing svg text')]
                    .map((node) => node.getBoundingClientRect().height).filter((h) => h > 0).sort((a, b) => a - b);
                return heights[Math.floor(heights.length / 2)];
            });
            assert.ok(text >= 8, `the drawing's labels are ${text} px high`);
            assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
            // Every wide table scrolls in its box to its last column.
            const cut = await page.evaluate(() => [...document.querySelectorAll('#results .table-scroll')].map((box) => {
                box.scrollLeft = box.scrollWidth;
                const last = box.querySelector('thead th:last-child').getBoundingClientRect();
                return [box.querySelector('caption').textContent, last.right <= window.innerWidth + 1 && last.left >= 0];
            }).filter(([, seen]) => !seen));
            assert.deepEqual(cut, []);
            await context.close();
        });

    test('screenshots of the examples and a failing wall at both widths', async () => {
        const dir = await ensureDir(screenshotsDir());
        for (const [width, height, name] of [[1280, 800, 'desktop'], [390, 844, 'phone']]) {
            const { page, context } = await openPage(session, { width, height });
            await page.screenshot({ path: join(dir, `designer-ordinary-${name}.png`) });
            await openExample(page, 'seismic');
            await page.screenshot({ path: join(dir, `designer-seismic-${name}.png`) });
            await typeInto(page, 'Stability.BaseFriction', '0.3');
            await page.click('[data-check=sliding] .working-toggle');
            await settle(page);
            await page.screenshot({ path: join(dir, `designer-failing-${name}.png`) });
            await context.close();
        }
    });
});

// The text report's table of loads in each case, as [name, V, H, arm, Mr,
// Mo] (cells of 12, 12, 10, 15 and 15 characters after a name of 30).
function textLoads(report) {
    const lines = report.split('\n');
    const tables = [];
    lines.forEach((line, k) => {
        if (!/^ {2}load {20,}V \(/.test(line)) return;
        const rows = [];
        for (let j = k + 1; !lines[j].startsWith('  sum'); ++j) {
            const l = lines[j];
            rows.push([l.slice(2, 32), l.slice(32, 44), l.slice(44, 56), l.slice(56, 66), l.slice(66, 81), l.slice(81, 96)]
                .map((t) => t.trim()));
        }
        tables.push(rows);
    });
    return tables;
}

// The figure of the text report's line starting with the words given, in
// each case: "d = (Mr − Mo) / ΣV            2.386 m" gives "2.386".
const textFigures = (report, words) => [...report.matchAll(new RegExp(`^ +${words} +(\\S+)`, 'gm'))].map((m) => m[1]);

describe('checks and their working', () => {
    const WALLS = [
        { name: 'ordinary example', example: 'ordinary', edits: {} },
        { name: 'seismic example, sliding fails', example: 'seismic', edits: { 'Stability.BaseFriction': '0.3' } },
        { name: 'level backfill with the surcharge on the heel', example: 'ordinary', edits: { Slope: false, SurchargeOn: true } },
    ];
    test('each check opens its working, with the loads, moments and figures of the text report', async () => {
        const { page, context } = await openPage(session);
        for (const wall of WALLS) {
            await openExample(page, wall.example);
            for (const [path, value] of Object.entries(wall.edits)) {
                if (typeof value === 'boolean') await page.setChecked(`input[name="${path}"]`, value);
                else await typeInto(page, path, value);
            }
            await settle(page);
            const file = join(scratch, `${wall.name.replace(/\W+/g, '-')}.json`);
            await writeFile(file, (await downloadText(page, 'save-wall')).text);
            const report = await nativeText(file);
            // The overturning check is that of the eccentricity, and says so.
            assert.equal(await page.textContent('[data-check=eccentricity] .working-toggle'),
                'Eccentricity |e| (overturning)');
            const closed = page.locator('.working-toggle[aria-expanded=false]');
            while (await closed.count() > 0) await closed.first().click();
            const shown = await page.evaluate(() => [...document.querySelectorAll('tr.working')].map((row) => ({
                key: row.id,
                hidden: row.hidden,
                cases: [...row.querySelectorAll('.working-case')].map((one) => ({
                    loads: [...one.querySelectorAll('table.loads tbody tr:not(.sum)')]
                        .map((tr) => [...tr.cells].map((c) => c.textContent.trim())),
                    lines: [...one.querySelectorAll('p')].map((p) => p.textContent),
                })),
            })));
            assert.ok(shown.every((row) => !row.hidden), wall.name);
            const working = Object.fromEntries(shown.map((row) => [row.key.replace('working-', ''), row.cases]));
            assert.deepEqual(working.eccentricity.map((c) => c.loads), textLoads(report), wall.name);
            const lineWith = (cases, start) => cases.map((c) => c.lines.find((l) => l.startsWith(start)));
            const ends = (lines, figures, after) => lines.forEach((l, k) => {
                assert.ok(l?.includes(`= ${figures[k]}${after}`), `${wall.name}: "${l}" and ${figures[k]}`);
            });
            ends(lineWith(working.eccentricity, 'd = '), textFigures(report, 'd = \\(Mr − Mo\\) / ΣV'), ' m from the toe end');
            ends(lineWith(working.eccentricity, 'e = '), textFigures(report, 'e = B/2 − d'), ' m (towards');
            ends(lineWith(working.eccentricity, 'Mr / Mo'), textFigures(report, 'Mr / Mo ='), '');
            ends(lineWith(working.sliding, 'Fs = ('), textFigures(report, 'sliding +Fs ='), '');
            // The pressures at the toe and heel ends, with and without the
            // surcharge on the heel.
            const pressures = [...report.matchAll(/(\S+) kN\/m² at the toe end, (\S+) kN\/m² at the heel end/g)]
                .map((m) => `${m[1]} kN/m² at the toe end, ${m[2]} kN/m² at the heel end`);
            const shownPressures = working.bearing.flatMap((c) => c.lines.filter((l) => l.includes('at the heel end'))
                .map((l) => l.match(/(\S+ kN\/m² at the toe end, \S+ kN\/m² at the heel end)/)[1]));
            assert.deepEqual(shownPressures, pressures, wall.name);
            // The shear of each slab from its parts.
            // (the working says which load set governs in its verdict's remark).
            const slabs = [...report.matchAll(/^ {2}(toe|heel) slab: S = (.*?)(?: \(with .*\))?$/gm)].map((m) => [m[1], m[2]]);
            for (const [slab, parts] of slabs) {
                const cases = working[slab === 'toe' ? 'slab-0' : 'slab-1'];
                assert.ok(cases.some((c) => c.lines.some((l) => l.startsWith(`S = ${parts} = `))), `${wall.name}: ${slab} ${parts}`);
            }
        }
        // Open rows stay open through an edit.
        await typeInto(page, 'FrictionAngle', '31');
        await settle(page);
        assert.equal(await page.locator('.working-toggle[aria-expanded=false]').count(), 0);
        assert.equal(await page.locator('tr.working[hidden]').count(), 0);
        await context.close();
    });
});

// A field's value, and the wall the form shows (compact text).
const valueOf = (page, path) => page.inputValue(`input[name="${path}"]`);

describe('what it takes', () => {
    test('beside each failing check, the least toe and the least heel that pass, found in a worker', async (t) => {
        const { page, context } = await openPage(session);
        if (!(await page.evaluate(() => typeof window.morvelPage.morvel.whatItTakes === 'function'))) {
            t.skip('the module has no sizing');
            await context.close();
            return;
        }
        // A heel too short to hold the wall from sliding.
        await typeInto(page, 'HeelLength', '0.6');
        await page.keyboard.press('Tab');
        assert.match(await status(page), /FAILS: ordinary case: sliding Fs/);
        await page.waitForSelector('tr[data-check=sliding] .hint');
        const hints = await page.evaluate(() => [...document.querySelectorAll('table.checks .hint')]
            .map((hint) => [hint.closest('tr').dataset.check, hint.textContent]));
        // The same search on the page's own module, and the walls it finds pass.
        const found = await page.evaluate(() => {
            const { morvel, form } = window.morvelPage;
            const takes = morvel.whatItTakes(form.description().text());
            const verdict = (sizing) => JSON.parse(morvel.analyse(sizing.description).json).verdict;
            return { toe: takes.toe.dimensions[0].value, heel: takes.heel.dimensions[0].value,
                verdicts: [verdict(takes.toe), verdict(takes.heel)] };
        });
        assert.deepEqual(found.verdicts, ['pass', 'pass']);
        const fixed3 = (value) => value.toFixed(3);
        assert.deepEqual(hints.map(([check]) => check), ['sliding']);
        assert.match(hints[0][1], new RegExp(`^passes with a toe of ${fixed3(found.toe)} m .*or a heel of `
            + `${fixed3(found.heel)} m .*, all else kept$`));
        // A wall that passes has none.
        await typeInto(page, 'HeelLength', '2.8');
        await page.keyboard.press('Tab');
        await settle(page);
        assert.equal(await page.locator('table.checks .hint').count(), 0);
        await context.close();
    });
});

describe('the calculation sheet', () => {
    test('Print and Ctrl+P print the sheet the analysis renders, from a frame of its own', async (t) => {
        const { page, context } = await openPage(session);
        if (!(await page.evaluate(() => typeof window.morvelPage.morvel.sheet === 'function'))) {
            t.skip('the module has no calculation sheet');
            await context.close();
            return;
        }
        await typeInto(page, 'HeelLength', '3.0');
        const file = join(scratch, 'printed-wall.json');
        await writeFile(file, (await downloadText(page, 'save-wall')).text);
        const expected = await nativeSheet(file);
        for (const how of ['button', 'key']) {
            await page.evaluate(() => document.querySelector('iframe.print-frame')?.remove());
            if (how === 'button') await page.click('#print-sheet');
            else await page.keyboard.press('Control+P');
            const frame = page.locator('iframe.print-frame');
            await frame.waitFor({ state: 'attached' });
            assert.equal(await frame.getAttribute('srcdoc'), expected, how);
            assert.equal(await page.locator('iframe.print-frame').count(), 1, how);
            // Out of sight, and out of the tab order and the accessibility tree.
            const box = await frame.boundingBox();
            assert.ok(box.x + box.width <= 0, how);
            assert.equal(await frame.getAttribute('aria-hidden'), 'true', how);
        }
        await context.close();
    });
});

describe('undo, redo and the history', () => {
    test('undo and redo over the whole wall with the buttons, the keys, Back and Forward', async () => {
        const { page, context } = await openPage(session);
        assert.ok(await page.locator('#undo').isDisabled());
        // Each field left is a committed edit.
        await typeInto(page, 'HeelLength', '3.0');
        await page.keyboard.press('Tab');
        await typeInto(page, 'FrictionAngle', '33');
        await page.keyboard.press('Tab');
        const walls = async () => [await valueOf(page, 'HeelLength'), await valueOf(page, 'FrictionAngle')];
        const reach = async (expected, what) => {
            await page.waitForFunction(([heel, phi]) => document.querySelector('input[name="HeelLength"]').value === heel
                && document.querySelector('input[name="FrictionAngle"]').value === phi, expected);
            assert.deepEqual(await walls(), expected, what);
        };
        await page.click('#undo');
        await reach(['3.0', '30.0'], 'undo');
        await page.click('#undo');
        await reach(['2.8', '30.0'], 'undo to the example');
        assert.match(await status(page), ORDINARY_ANALYSED);
        assert.ok(await page.locator('#undo').isDisabled());
        await page.click('#redo');
        await reach(['3.0', '30.0'], 'redo');
        // The keys, outside a text field.
        await page.evaluate(() => document.activeElement.blur());
        await page.keyboard.press('Control+Shift+Z');
        await reach(['3.0', '33'], 'Ctrl+Shift+Z');
        assert.ok(await page.locator('#redo').isDisabled());
        await page.keyboard.press('Control+Z');
        await reach(['3.0', '30.0'], 'Ctrl+Z');
        await page.keyboard.press('Control+Y');
        await reach(['3.0', '33'], 'Ctrl+Y');
        // Back and Forward walk the same edits, the wall in the address.
        await page.goBack();
        await reach(['3.0', '30.0'], 'Back');
        await page.goBack();
        await reach(['2.8', '30.0'], 'Back again');
        await page.goForward();
        await reach(['3.0', '30.0'], 'Forward');
        const analysed = await status(page);
        await typeInto(page, 'HeelLength', '3.2');
        assert.notEqual(await status(page), analysed);
        // An edit after an undo drops the walls undone.
        await page.keyboard.press('Tab');
        assert.ok(await page.locator('#redo').isDisabled());
        await page.click('#undo');
        await reach(['3.0', '30.0'], 'undo the new edit');
        assert.equal(await status(page), analysed);
        await context.close();
    });

    test('an example or a file replacing an edited wall asks first', async () => {
        const { page, context } = await openPage(session);
        await openExample(page, 'seismic');
        assert.deepEqual(page.dialogs, [], 'an unedited wall is replaced without asking');
        await typeInto(page, 'HeelLength', '3.3');
        page.dialogAnswer = false;
        await page.click('#example-ordinary');
        await page.setInputFiles('#open-file', { name: 'other.json', mimeType: 'application/json',
            buffer: Buffer.from('{"Title": "other"}') });
        assert.equal(page.dialogs.length, 2);
        assert.match(page.dialogs[0], /Replace the edited wall in the form with the ordinary example\?/);
        assert.match(page.dialogs[1], /with other\.json\?/);
        assert.equal(await valueOf(page, 'HeelLength'), '3.3');
        assert.match(await valueOf(page, 'Title'), /seismic/);
        page.dialogAnswer = true;
        await openExample(page, 'ordinary');
        assert.equal(page.dialogs.length, 3);
        assert.equal(await valueOf(page, 'HeelLength'), '2.8');
        // The edited wall is one undo away.
        await page.click('#undo');
        await page.waitForFunction(() => document.querySelector('input[name="HeelLength"]').value === '3.3');
        await context.close();
    });
});

describe('typing at a typist\'s pace', () => {
    // What the results column shows, as markup: the status, the checks (one
    // row's working open), the drawing, the results in detail and the plot.
    const shown = (page) => page.evaluate(() => ({
        status: document.getElementById('status').textContent,
        checks: document.getElementById('check-overview').innerHTML,
        drawing: document.getElementById('section-drawing').innerHTML,
        details: document.getElementById('results').innerHTML,
        plot: document.getElementById('thrust-plot').outerHTML,
    }));

    // The page patches each new result into the one shown and draws the
    // section once the keys pause: once typing stops, it shows what a page
    // that opens the typed wall afresh shows, to the byte.
    test('the results patched key by key are those drawn afresh; the drawing follows once the keys pause',
        async () => {
            const { page, context } = await openPage(session);
            await openExample(page, 'seismic');
            await page.click('table.checks tr[data-check="bearing"] .working-toggle');
            const drawingBefore = (await shown(page)).drawing;
            for (const [path, keys] of [['HeelLength', '2.85'], ['ToeLength', '1.15'], ['Surcharge', '12.5']]) {
                await page.click(`input[name="${path}"]`, { clickCount: 3 });
                await page.keyboard.type(keys, { delay: 60 });
            }
            // Nothing asks for the drawing: it comes by itself.
            await page.waitForSelector('#section-drawing:not([aria-busy])');
            const text = await page.evaluate(() => window.morvelPage.form.description().text());
            await settle(page);
            const typed = await shown(page);
            assert.notEqual(typed.drawing, drawingBefore);

            const { page: fresh, context: freshContext } = await openPage(session);
            await fresh.evaluate((t) => window.morvelPage.open(t, 'the typed wall'), text);
            await fresh.click('table.checks tr[data-check="bearing"] .working-toggle');
            await settle(fresh);
            const drawn = await shown(fresh);
            for (const part of Object.keys(drawn)) assert.equal(typed[part], drawn[part], part);
            assert.equal(typed.drawing, await fresh.evaluate((t) => {
                const box = document.createElement('div');
                box.innerHTML = window.morvelPage.morvel.analyse(t).svg;
                return box.innerHTML;
            }, text));
            await page.screenshot({ path: join(await ensureDir(screenshotsDir()), 'typed-1280.png') });
            await freshContext.close();
            await context.close();
        });
});

describe('numbers being typed', () => {
    // Each typed key by key into a field: nothing is refused or marked while
    // the field has focus; once it is left, the wall has the number (as
    // JSON writes it) or the analysis's refusal at the field.
    const TYPED = [
        { path: 'HeelLength', keys: '2.', saved: '2' },
        { path: 'HeelLength', keys: '2.75', saved: '2.75' },
        { path: 'HeelLength', keys: '.5', saved: '0.5' },
        { path: 'HeelLength', keys: '+1.2', saved: '1.2' },
        { path: 'HeelLength', keys: '2,5', saved: '2.5' },
        { path: 'FrictionAngle', keys: '3e1', saved: '3e1' },
        { path: 'Cohesion', keys: '-', refused: /"Cohesion" must be a number/ },
    ];
    test('not refused while typed; a comma is a decimal point; left half typed, refused at its field', async () => {
        const { page, context } = await openPage(session);
        for (const typed of TYPED) {
            await page.fill(`input[name="${typed.path}"]`, '');
            await page.fill(`input[name="${typed.path}"]`, '');
            for (const key of typed.keys) {
                await page.keyboard.type(key);
                const text = await status(page);
                assert.match(text, /^Analysed: /, `${typed.keys}: after "${await valueOf(page, typed.path)}": ${text}`);
                assert.equal(await page.locator('.field.invalid').count(), 0, typed.keys);
            }
            await page.keyboard.press('Tab');
            const text = await status(page);
            if (typed.refused) {
                assert.match(text, typed.refused, typed.keys);
                assert.equal(await page.getAttribute(`input[name="${typed.path}"]`, 'aria-invalid'), 'true', typed.keys);
                await page.fill(`input[name="${typed.path}"]`, '8.0');
            } else {
                assert.match(text, /^Analysed: /, typed.keys);
                const saved = JSON.parse((await downloadText(page, 'save-wall')).text.replace(
                    new RegExp(`"${typed.path}": ([^,\\n]+)`), `"${typed.path}": "$1"`));
                assert.equal(saved[typed.path], typed.saved, typed.keys);
            }
        }
        await context.close();
    });

    // Refusals of rules that join fields name the fields in the message,
    // and the page marks the one edited.
    const JOINED = [
        { path: 'Cohesion', value: '100', says: /the backfill stands by its cohesion/ },
        { path: 'SeismicCoefficient', value: '0.6', says: /does not exceed the seismic angle/ },
    ];
    test('every refusal names a field and the page marks it', async () => {
        const { page, context } = await openPage(session);
        for (const joined of JOINED) {
            await typeInto(page, joined.path, joined.value);
            await page.keyboard.press('Tab');
            assert.match(await status(page), joined.says);
            const marked = await page.evaluate(() => [...document.querySelectorAll('.field.invalid')]
                .map((row) => [row.dataset.path, row.querySelector('.message').textContent]));
            assert.equal(marked.length, 1, joined.path);
            assert.equal(marked[0][0], joined.path);
            assert.match(marked[0][1], joined.says);
            await page.click('#undo');
            await page.waitForFunction(() => document.querySelectorAll('.field.invalid').length === 0);
        }
        await context.close();
    });
});

describe('keyboard and screen readers', () => {
    test('one accessible name per field, the JSON name in its description', async () => {
        const { page, context } = await openPage(session);
        const fields = await page.evaluate(() => [...document.querySelectorAll('#wall-form input')].map((input) => {
            const described = (input.getAttribute('aria-describedby') ?? '').split(' ')
                .map((id) => document.getElementById(id)?.textContent);
            return { name: input.name || input.id, label: input.labels[0]?.textContent.trim(), described };
        }));
        assert.ok(fields.length > 40);
        for (const field of fields) {
            const json = field.name.replace(/^field-(.*)-on$/, '$1').split('.').pop();
            // "Heel length", never "Heel length HeelLength" ("Title" is both).
            assert.ok(field.label && (field.label === json || !field.label.includes(json)), `${field.name}: "${field.label}"`);
            assert.equal(field.described[0], json, field.name);
        }
        // Read as the words alone.
        assert.equal(await page.getByRole('textbox', { name: 'Heel length', exact: true }).count(), 1);
        await context.close();
    });

    test('focus is visible on every control, and Enter and Space open a file', async () => {
        const { page, context } = await openPage(session);
        // Listened to from the start: the browser hands file choosers to the
        // test only once it has been told to.
        const choosers = [];
        page.on('filechooser', (chooser) => choosers.push(chooser));
        const seen = new Set();
        const invisible = [];
        await page.focus('#example-ordinary');
        for (let k = 0; k < 40; ++k) {
            const focused = await page.evaluate(() => {
                const node = document.activeElement;
                const style = getComputedStyle(node);
                return { id: node.id || node.name || node.className, outline: style.outlineStyle,
                    width: parseFloat(style.outlineWidth) };
            });
            seen.add(focused.id);
            if (focused.outline === 'none' || focused.width < 2) invisible.push(focused.id);
            await page.keyboard.press('Tab');
        }
        assert.deepEqual(invisible, []);
        for (const id of ['example-seismic', 'open-button', 'save-wall', 'print-sheet', 'field-WallHeight']) {
            assert.ok(seen.has(id), `${id} is reached with Tab`);
        }
        for (const [k, key] of ['Enter', ' '].entries()) {
            await page.focus('#open-button');
            const chooser = page.waitForEvent('filechooser', { timeout: 5000 }).catch(() => null);
            await page.keyboard.press(key);
            assert.ok(await chooser || choosers.length > k, `"${key}" on Open… opens no file chooser`);
        }
        // A check's working opens from the keyboard too.
        await page.focus('[data-check=sliding] .working-toggle');
        await page.keyboard.press('Enter');
        assert.equal(await page.getAttribute('[data-check=sliding] .working-toggle', 'aria-expanded'), 'true');
        await context.close();
    });

    test('the status is announced once an edit has settled, not on every keystroke', async () => {
        const { page, context } = await openPage(session);
        await page.waitForFunction(() => document.getElementById('announce').textContent !== '');
        await page.evaluate(() => {
            window.announced = [];
            new MutationObserver(() => window.announced.push(document.getElementById('announce').textContent))
                .observe(document.getElementById('announce'), { childList: true, characterData: true, subtree: true });
        });
        await page.fill('input[name="FrictionAngle"]', '');
        await page.keyboard.type('33.55', { delay: 40 });
        await page.waitForTimeout(1500);
        const announced = await page.evaluate(() => window.announced);
        assert.deepEqual(announced, [await status(page)]);
        assert.equal(await page.getAttribute('#announce', 'aria-live'), 'polite');
        await context.close();
    });
});

describe('offline', () => {
    test('once loaded, the page opens, analyses and opens the examples with no network', async () => {
        const { page, context } = await openPage(session, { serviceWorkers: 'allow' });
        await page.evaluate(async () => {
            // Ready once installed: the site is kept by then.
            await navigator.serviceWorker.ready;
        });
        await context.setOffline(true);
        await page.reload();
        await page.waitForSelector('body.ready');
        assert.match(await status(page), ORDINARY_ANALYSED);
        await openExample(page, 'seismic');
        assert.match(await status(page), /^Analysed: the wall \w+ in both cases/);
        await context.setOffline(false);
        await context.close();
    });
});
