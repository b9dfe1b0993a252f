// The page's Size action in headless Chromium: it sizes the wall in the form
// in a worker and shows what morvel-wall --size finds for the same wall;
// Apply puts the sized numbers into the form as one edit that Undo takes
// back; an answer for a wall no longer in the form is not shown as its
// result, and Cancel ends the search.
import { after, afterEach, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import process from 'node:process';
import { ensureDir, openBrowser, openPage, screenshotsDir, settle, status, typeInto } from './page-harness.mjs';

const run = promisify(execFile);

let session;
let scratch;
before(async () => {
    session = await openBrowser();
    scratch = await mkdtemp(join(tmpdir(), 'morvel-size-action-'));
});
after(() => session.close());
afterEach(() => assert.deepEqual(session.takeProblems(), []));

// The ordinary example with a heel of 0.3 m: it slides, and a longer heel
// (with a shorter toe) makes it pass.
async function openShortHeel(page) {
    await typeInto(page, 'HeelLength', '0.3');
    assert.match(await status(page), /^Analysed: the wall FAILS/);
}

// The seismic example with the base friction at 0.3: no toe and heel up to
// the wall's height make it pass.
async function openSlipperyWall(page) {
    await page.click('#example-seismic');
    await page.waitForFunction(() => document.querySelector('input[name="Title"]').value.includes('seismic'));
    await typeInto(page, 'Stability.BaseFriction', '0.3');
    assert.match(await status(page), /^Analysed: the wall FAILS/);
}

const formText = (page) => page.evaluate(() => window.morvelPage.form.description().text());
const valueOf = (page, path) => page.inputValue(`input[name="${path}"]`);
const panelState = (page, state) => page.waitForSelector(`#sizing-panel[data-state="${state}"]`);

// morvel-wall --size of the wall the form holds, as JSON and as its text report.
async function nativeSizing(text, args = []) {
    const file = join(scratch, 'wall.json');
    await writeFile(file, text);
    const sized = async (more) => (await run(process.env.MORVEL_WALL, ['--size', ...more, ...args, file])).stdout;
    return { json: JSON.parse(await sized(['--json'])), text: await sized([]) };
}

// A description's text without the layout: the same members, the same
// number texts.
const unlaid = (text) => text.replace(/("(?:[^"\\]|\\.)*")|\s+/g, (all, string) => string ?? '');

// A number member's text in a description, as it is written there.
function numberText(description, name) {
    return new RegExp(`"${name}": (-?[0-9.eE+-]+)`).exec(description)[1];
}

test('Size shows what morvel-wall --size finds, Apply puts it into the form, Undo takes it back', async () => {
    const { page, context } = await openPage(session);
    await openShortHeel(page);
    const described = await formText(page);
    const before = { toe: await valueOf(page, 'ToeLength'), heel: await valueOf(page, 'HeelLength') };
    const native = await nativeSizing(described);
    assert.ok(native.json.passes);

    await page.click('#size-wall');
    await panelState(page, 'done');
    assert.deepEqual(await page.evaluate(() => window.morvelPage.sizing.answer.sizing), native.json);
    // The panel's lines are the text report's, and each dimension row its
    // sized value and what holds it there.
    const lines = native.text.split('\n');
    assert.ok(lines.includes(await page.textContent('#sizing-panel .sizing-verdict')));
    assert.ok(lines.includes(await page.textContent('#sizing-panel .sizing-objective')));
    const rows = await page.$$eval('#sizing-panel table.sizing-dimensions tbody tr',
        (trs) => trs.map((tr) => [...tr.children].map((c) => c.textContent)));
    assert.deepEqual(rows.map((r) => r[0]), ['ToeLength', 'HeelLength']);
    for (const [name, sized, holding] of rows) {
        const line = lines.find((l) => l.startsWith(`${name} `));
        assert.match(line, new RegExp(`^${name} +${sized.replace('.', '\\.')} +.* ${holding.replace(/[.()]/g, '\\$&')}$`));
    }
    assert.ok(!(await page.locator('#sizing-apply').isDisabled()));
    const dir = await ensureDir(screenshotsDir());
    await page.screenshot({ path: join(dir, 'size-action-1280.png') });

    await page.click('#sizing-apply');
    await panelState(page, 'applied');
    for (const name of ['ToeLength', 'HeelLength']) {
        assert.equal(await valueOf(page, name), numberText(native.json.description, name), name);
    }
    assert.match(await status(page), /^Analysed: the wall OK/);
    assert.equal(unlaid(await formText(page)), unlaid(native.json.description));
    // Committed at once: the address bar carries the sized wall.
    assert.equal(unlaid(await page.evaluate(() => decodeURIComponent(window.location.hash.slice('#wall='.length)))),
        unlaid(native.json.description));

    await page.click('#undo');
    await page.waitForFunction(([toe, heel]) => document.querySelector('input[name="ToeLength"]').value === toe
        && document.querySelector('input[name="HeelLength"]').value === heel, [before.toe, before.heel]);
    assert.equal(await formText(page), described);
    assert.match(await status(page), /^Analysed: the wall FAILS/);
    await panelState(page, 'stale');
    assert.ok(await page.locator('#sizing-apply').isDisabled());
    await page.click('#redo');
    await page.waitForFunction((heel) => document.querySelector('input[name="HeelLength"]').value === heel,
        numberText(native.json.description, 'HeelLength'));
    assert.equal(unlaid(await formText(page)), unlaid(native.json.description));
    await context.close();
});

test('a wall no toe and heel on the grid make pass: the best found and what it fails, as morvel-wall says', async () => {
    const { page, context } = await openPage(session);
    await openSlipperyWall(page);
    const native = await nativeSizing(await formText(page));
    assert.equal(native.json.passes, false);
    await page.click('#size-wall');
    await panelState(page, 'done');
    const verdict = await page.textContent('#sizing-panel .sizing-verdict');
    assert.match(verdict, /^Result: FAILS: no wall on the grid passes; the best found fails /);
    assert.ok(native.text.split('\n').includes(verdict), verdict);
    // The best found can still be applied, and it fails as the sizing said.
    await page.click('#sizing-apply');
    await panelState(page, 'applied');
    assert.match(await status(page), /^Analysed: the wall FAILS/);
    await context.close();
});

test('the dimensions ticked and the objective chosen are those sized', async () => {
    const { page, context } = await openPage(session);
    await openShortHeel(page);
    await page.click('#size-wall');
    await panelState(page, 'done');
    await page.uncheck('input[name="vary-ToeLength"]');
    await page.selectOption('select[name="sizing-objective"]', 'footing-width');
    await page.click('#sizing-run');
    await panelState(page, 'done');
    const native = await nativeSizing(await formText(page), ['--vary', 'HeelLength', '--objective', 'footing-width']);
    assert.deepEqual(await page.evaluate(() => window.morvelPage.sizing.answer.sizing), native.json);
    assert.match(await page.textContent('#sizing-panel .sizing-objective'), /^Footing width B: /);
    // Nothing ticked: nothing to size.
    await page.uncheck('input[name="vary-HeelLength"]');
    await page.click('#sizing-run');
    await panelState(page, 'idle');
    assert.match(await page.textContent('#sizing-note'), /Tick at least one dimension/);
    // A wall the analysis refuses: the sizing says why, in the reader's words.
    await page.check('input[name="vary-HeelLength"]');
    await typeInto(page, 'HeelLength', '-1');
    const refusal = (await status(page)).replace(/^Refused: /, '').replace(/ go to .*$/, '');
    await page.click('#sizing-run');
    await panelState(page, 'failed');
    assert.equal(await page.textContent('#sizing-note'), `The wall cannot be sized: ${refusal}`);
    assert.ok(await page.locator('#sizing-apply').isDisabled());
    await context.close();
});

test('an answer for a wall no longer in the form is not shown; Cancel ends the search', async () => {
    const { page, context } = await openPage(session);
    await openShortHeel(page);
    // The edit comes before the worker can answer: both happen in one task.
    await page.evaluate(() => {
        document.getElementById('size-wall').click();
        const field = document.querySelector('input[name="HeelLength"]');
        field.value = '2.0';
        field.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await panelState(page, 'stale');
    assert.equal(await page.locator('#sizing-result tr').count(), 0);
    assert.ok(await page.locator('#sizing-apply').isDisabled());

    await page.evaluate(() => {
        document.getElementById('sizing-run').click();
        document.getElementById('sizing-cancel').click();
    });
    await panelState(page, 'idle');
    assert.equal(await page.textContent('#sizing-note'), 'Sizing cancelled.');
    // The next request is answered by a fresh worker.
    await page.click('#sizing-run');
    await panelState(page, 'done');
    await settle(page);
    await context.close();
});

test('the panel at a phone\'s width', async () => {
    const { page, context } = await openPage(session, { width: 390, height: 844 });
    await openShortHeel(page);
    await page.click('#size-wall');
    await panelState(page, 'done');
    // Nothing of the panel reaches beyond the screen's width.
    const right = await page.$eval('#sizing-panel', (panel) => panel.getBoundingClientRect().right);
    assert.ok(right <= 390, `the panel ends at ${right} px`);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 390);
    await page.locator('#sizing-panel').screenshot({ path: join(await ensureDir(screenshotsDir()),
        'size-action-390.png') });
    await context.close();
});
