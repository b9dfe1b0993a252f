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
    downloadText, ensureDir, nativeJson, nativeRun, nativeText, openBrowser, openPage, screenshotsDir, settle, site,
    status, typeInto,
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
    await settle(page);
}

// Opens a bundled example and waits until the form shows it (the example
// titles name their case: "ordinary case", "seismic case").
// The status line of the ordinary example as the page opens it.
const ORDINARY_ANALYSED = /^Analysed: the wall OK; PH 129\.40 kN\/m$/;

async function openExample(page, name) {
    await page.fill('input[name="Title"]', '');
    await page.click(`#example-${name}`);
    await page.waitForFunction((word) => document.querySelector('input[name="Title"]').value.includes(word), name);
}

describe('loading', () => {
    for (const [width, height, name] of [[1280, 800, 'desktop'], [390, 844, 'phone']]) {
        test(`at ${width} px: analysed, nothing outside its origin, no sideways scroll`, async () => {
            const { page, context } = await openPage(session, { width, height });
            assert.match(await status(page), ORDINARY_ANALYSED);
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
    { name: 'every Stability convention the other way', example: 'seismic',
        edits: { Surcharge: '12', 'Stability.SurchargeInSeismicCase': true, 'Stability.SurchargeResists': true,
            'Stability.SingleThrustHeight': true, 'Stability.HeelShearAtStemFace': false,
            'Stability.SeismicThrustHeightRatio': '0.5' } },
    { name: 'a toe shorter than T0/2', example: 'ordinary', edits: { ToeLength: '0.2' } },
    { name: 'members checked in bending', example: 'seismic',
        edits: { 'Stability.ConcreteAllowableStress': '8', 'Stability.SteelAllowableStress': '180',
            'Stability.ModularRatio': '10' } },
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
        assert.match(after, /^Analysed: the wall \w+; PH /);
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
        { path: 'Stability.SeismicThrustHeightRatio', value: '1.5', field: 'Stability.SeismicThrustHeightRatio',
            says: /from 0\.2 to 1/ },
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
        // The faults are made in the page's own instance of the module, so
        // edits are analysed by it alone here, not in the worker.
        await page.evaluate(() => window.morvelPage.useWorker(false));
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
            assert.match(await status(page), ORDINARY_ANALYSED, fault);
            assert.equal(await page.locator('#results-area.stale').count(), 0, fault);
        }
        await context.close();
    });

    test('a refused wall followed by a good one shows fresh results', async () => {
        const { page, context } = await openPage(session);
        await edit(page, 'UnitWeight', '0');
        assert.match(await status(page), /^Refused: /);
        await edit(page, 'UnitWeight', '19');
        assert.match(await status(page), ORDINARY_ANALYSED);
        assert.equal(await page.locator('#results-area.stale').count(), 0);
        assert.equal(await page.locator('.field.invalid').count(), 0);
        await context.close();
    });
});

// The design cases as the page shows them, against morvel-wall's text report
// of the same wall: the same cases in the same order, and every figure and
// verdict of its "Design cases" table printed the same (fixed decimals, no
// "-0.00"). The walls: one case, two, a thrust whose PV and ψ are rounding
// residues, both cases failing, a slab with no check section, the surcharge
// in the seismic case.
const CASE_WALLS = [
    { name: 'ordinary example', example: 'ordinary', edits: {} },
    { name: 'seismic example', example: 'seismic', edits: {} },
    { name: 'level backfill', example: 'ordinary', edits: { Slope: false } },
    { name: 'both cases fail in sliding', example: 'seismic', edits: { 'Stability.BaseFriction': '0.3' } },
    { name: 'a toe shorter than T0/2', example: 'ordinary', edits: { ToeLength: '0.2' }, noSection: 'toe slab' },
    { name: 'the surcharge in the seismic case', example: 'seismic',
        edits: { Surcharge: '15', 'Stability.SurchargeInSeismicCase': true } },
];

// The text report's "Design cases" block: its case names and, for each row,
// the label and one cell per case (cells are 16 characters wide, after a
// label of 36).
function textCases(report) {
    const lines = report.split('\n');
    const start = lines.findIndex((line) => line.startsWith('Design cases'));
    const block = lines.slice(start + 1, lines.indexOf('', start));
    const cellsOf = (line) => line.slice(36).match(/.{1,16}/g).map((text) => text.trim());
    return {
        names: cellsOf(block[0]),
        rows: block.slice(1).map((line) => ({ label: line.slice(2, 36).trim(), cells: cellsOf(line) })),
    };
}

// The page's cases table: the case names heading the columns and, for each
// row, its label and the first line of each cell (a check's value and verdict).
function pageCases(page) {
    return page.evaluate(() => {
        const tableNode = document.querySelector('#results table.cases');
        const names = [...tableNode.tHead.querySelectorAll('.case-name')].map((name) => name.textContent);
        const rows = [...tableNode.tBodies[0].rows].map((row) => ({
            label: row.cells[0].textContent,
            cells: [...row.cells].slice(1).map((td) => td.innerText.split('\n')[0].trim()),
        }));
        return { names, rows };
    });
}

// The words of the status line for a failing row of the text report; a
// failing member names its section ("heel slab (stem back face) σs ...").
const FAILING_CHECK = [[/^overturning/, 'overturning'], [/^sliding/, 'sliding'], [/^bearing/, 'bearing'],
    [/^toe slab/, 'toe slab shear'], [/^heel slab/, 'heel slab shear'],
    [/^members/, /(?:stem|toe slab|heel slab) \([^)]+\) (?:σc|σs|τ) /]];

describe('design cases', () => {
    test('each case in a column, printed as the text report prints it, and the wall\'s verdict', async () => {
        const { page, context } = await openPage(session);
        for (const wall of CASE_WALLS) {
            await openExample(page, wall.example);
            for (const [path, value] of Object.entries(wall.edits)) await edit(page, path, value);
            const saved = await downloadText(page, 'save-wall');
            const file = join(scratch, `cases-${wall.name.replace(/\W+/g, '-')}.json`);
            await writeFile(file, saved.text);
            const report = await nativeText(file);
            const expected = textCases(report);
            const shown = await pageCases(page);
            assert.deepEqual(shown.names, expected.names, wall.name);
            assert.equal(shown.names.length, wall.example === 'seismic' ? 2 : 1, wall.name);
            // The page adds the thrust's parts; every other row is the report's.
            const rows = shown.rows.filter((row) => !row.label.startsWith('PH in parts'));
            assert.equal(rows.length, expected.rows.length, wall.name);
            rows.forEach((row, k) => {
                const cells = row.cells.map((text) => (text === 'no check section' ? 'not checked' : text));
                assert.deepEqual(cells, expected.rows[k].cells, `${wall.name}: ${row.label} (${expected.rows[k].label})`);
            });

            // The critical pair of the wall as described, as the report gives it.
            const pair = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#results tr')]
                .map((row) => [row.cells[0].textContent, row.cells[1]?.textContent])));
            assert.equal(pair['Vertical thrust PV'], report.match(/Vertical PV +(\S+) kN\/m/)[1], wall.name);
            assert.equal(pair['Thrust angle ψ'], report.match(/Inclination ψ +\S+ rad = (\S+)°/)[1], wall.name);
            // A rounding residue is no result: nothing reads "-0.00".
            assert.doesNotMatch(await page.innerText('#results'), /-0\.0*(?![0-9])/, wall.name);

            // The wall's verdict, the worse of its cases, and what fails where.
            const text = await status(page);
            const phRow = expected.rows.find((row) => row.label.startsWith('PH'));
            expected.names.forEach((name, k) => {
                assert.ok(text.includes(`PH ${phRow.cells[k]} kN/m`), `${wall.name}: ${text}`);
            });
            if (/^Verdict of the wall: OK/m.test(report)) {
                assert.match(text, /^Analysed: the wall OK[; ]/, wall.name);
                assert.equal(text.includes('in both cases'), expected.names.length === 2, wall.name);
                assert.ok(await page.locator('#status.status-ok').isVisible(), wall.name);
            } else {
                assert.match(text, /^Analysed: the wall FAILS: /, wall.name);
                assert.ok(await page.locator('#status.status-fails').isVisible(), wall.name);
                expected.names.forEach((name, k) => {
                    const failing = expected.rows.filter((row) => row.label !== 'verdict' && row.cells[k].endsWith('FAILS'))
                        .map((row) => FAILING_CHECK.find(([label]) => label.test(row.label))[1]);
                    const said = text.match(new RegExp(`${name} case: (.*?)(?:; (?:ordinary|seismic) case|; PH)`));
                    if (failing.length === 0) {
                        assert.equal(said, null, `${wall.name}: ${text}`);
                        return;
                    }
                    for (const check of failing) {
                        const named = typeof check === 'string' ? said?.[1].includes(check) : check.test(said?.[1] ?? '');
                        assert.ok(named, `${wall.name}, ${name}: ${text}`);
                    }
                });
            }

            // A slab whose check section lies beyond its end has no figures.
            if (wall.noSection) {
                const rowText = (selector) => page.locator(selector).first().innerText();
                assert.match(await rowText(`#results table.cases tr:has(th:text-is("Toe slab τ (N/mm²)"))`),
                    /no check section/);
                assert.match(await rowText(`#results tr:has(th:text-is("${wall.noSection}, ordinary"))`),
                    /^toe slab, ordinary\s+[0-9.-]+\s+no check section\s+not checked$/);
                assert.match(await rowText(`#results tr:has(th:text-is("${wall.noSection}"))`),
                    /^toe slab\s+no check section/);
            }
        }
        await context.close();
    });

    test('the Stability conventions show their defaults and are written only when set', async () => {
        const { page, context } = await openPage(session);
        const boxes = await page.evaluate(() => window.morvelPage.morvel.fields()
            .find((field) => field.name === 'Stability').members
            .filter((field) => field.kind === 'boolean' && !field.required).map((field) => [field.name, field.default]));
        assert.deepEqual(Object.fromEntries(boxes), {
            SurchargeInSeismicCase: false, SurchargeResists: false, SingleThrustHeight: false, HeelShearAtStemFace: true,
        });
        const box = (name) => page.locator(`input[name="Stability.${name}"]`);
        const marked = (name) => page.locator(`[data-path="Stability.${name}"] .default-state`).textContent();
        for (const [name, value] of boxes) {
            assert.equal(await box(name).isChecked(), value, name);
            assert.equal(await marked(name), '(default)', name);
        }
        // The example, which sets none of them, is saved with the members of
        // its file and no other.
        const example = readFileSync(join(site(), 'examples/cantilever-wall.json'), 'utf8');
        assert.deepEqual(JSON.parse((await downloadText(page, 'save-wall')).text), JSON.parse(example));

        await openExample(page, 'seismic');
        await edit(page, 'Surcharge', '15');
        await edit(page, 'Stability.SurchargeInSeismicCase', true);
        await edit(page, 'Stability.HeelShearAtStemFace', false);
        await edit(page, 'Stability.SeismicThrustHeightRatio', '0.5');
        const stabilityOf = async () => JSON.parse((await downloadText(page, 'save-wall')).text).Stability;
        assert.deepEqual(await stabilityOf(), {
            BaseFriction: 0.6, AllowableBearing: 300, AllowableShearStress: 0.35,
            ConcreteAllowableStress: 8, SteelAllowableStress: 180,
            SurchargeInSeismicCase: true, SeismicThrustHeightRatio: 0.5, HeelShearAtStemFace: false,
        });
        assert.equal(await marked('HeelShearAtStemFace'), '');
        const cases = await pageCases(page);
        const q = cases.rows.find((row) => row.label.startsWith('Surcharge q')).cells;
        assert.deepEqual(q, ['15.00', '15.00']);
        const parts = await page.locator('#results table.cases tr:has(th:text-is("PH in parts (kN/m at m)")) td').last()
            .innerText();
        const h = Number(JSON.parse(await page.evaluate(() => window.morvelPage.reportJson)).cases[1].stability.groundHeight);
        assert.match(parts, new RegExp(`seismic increment [0-9.]+ at ${(h / 2).toFixed(3).replace('.', '\\.')} m`));

        // "use the default" leaves the member out again.
        await page.click('[data-path="Stability.HeelShearAtStemFace"] button');
        assert.equal(await box('HeelShearAtStemFace').isChecked(), true);
        assert.equal(await marked('HeelShearAtStemFace'), '(default)');
        assert.equal('HeelShearAtStemFace' in await stabilityOf(), false);

        // A member the file gives, at its default value too, stays in the file.
        const file = JSON.parse(example);
        file.Stability.SingleThrustHeight = false;
        const bytes = Buffer.from(JSON.stringify(file, null, 2));
        await page.setInputFiles('#open-file', { name: 'given.json', mimeType: 'application/json', buffer: bytes });
        await page.waitForFunction(() => document.querySelector('#status').textContent.startsWith('Analysed'));
        assert.equal(await marked('SingleThrustHeight'), '');
        assert.equal((await stabilityOf()).SingleThrustHeight, false);
        await context.close();
    });
});

// The member sections as the page shows them, against morvel-wall's text
// report of the same wall: its "Members in bending and shear" section of each
// case (the forces and bars of one table, the stresses, Mr and As,req of the
// other, the remarks below them), in the cases' order. The walls: the
// ordinary example with allowables (its heel fails in steel), the seismic
// example with them (its allowables raised by the seismic factor), a heel
// bent the other way (not checked), and no τa (the stem's shear not checked).
const ALLOWABLES = { 'Stability.ConcreteAllowableStress': '8', 'Stability.SteelAllowableStress': '180' };
const MEMBER_WALLS = [
    { name: 'ordinary example with lighter heel bars, heel fails in steel', example: 'ordinary',
        edits: { ...ALLOWABLES, HeelBarNo: '3', HeelBarPitch: '250' } },
    { name: 'seismic example', example: 'seismic', edits: { ...ALLOWABLES, 'Stability.SeismicStressFactor': '1.25' } },
    { name: 'stronger heel bars, no τa', example: 'ordinary',
        edits: { ...ALLOWABLES, HeelBarPitch: '100', 'Stability.AllowableShearStress': '' } },
    { name: 'a squat wall whose heel bends upwards', example: 'ordinary', edits: { ...ALLOWABLES, WallHeight: '1.7',
        StemHeight: '1.0', StemBaseThickness: '3.0', ToeLength: '0.3', HeelLength: '1.0' } },
];

// One "Members in bending and shear" section of the text report: its rows
// (member and section in the first 27 characters, then the figures), the
// forces joined to the stresses of the same section, and its remarks.
function textMembers(block) {
    const rowsOf = (first) => {
        const rows = [];
        for (let k = first + 1; k < block.length && /^ {2}(stem|toe slab|heel slab) /.test(block[k]); k++) {
            const line = block[k];
            rows.push({ member: line.slice(2, 12).trim(), section: line.slice(12, 29).trim(),
                figures: line.slice(29).trim().split(/\s+/) });
        }
        return rows;
    };
    const forces = rowsOf(block.findIndex((line) => /^ {2}member +section +at \(m\)/.test(line)));
    const stresses = rowsOf(block.findIndex((line) => /^ {2}member +section +σc/.test(line)));
    const remarks = block.map((line) => line.match(/^ {2}(stem|toe slab|heel slab)(?:, | )([^:]+): (.*)$/))
        .filter(Boolean).map(([, member, section, remark]) => `${member}, ${section}: ${remark}`);
    return forces.map((row, k) => {
        const [at, moment, shear, , depth, steel] = row.figures;
        const s = stresses[k].figures;
        return { member: row.member, section: row.section, at, moment, shear, depth, steel,
            concrete: [s[0], s[1]], steelStress: [s[2], s[3]], shearStress: [s[4], s[5]],
            resisting: s[6], required: s[7], verdict: s.slice(8).join(' '),
            remarks: remarks.filter((text) => text.startsWith(`${row.member}, ${row.section}:`)) };
    });
}

function textMemberSections(report) {
    const lines = report.split('\n');
    const sections = [];
    lines.forEach((line, k) => {
        if (line.startsWith('Members in bending and shear')) sections.push(lines.slice(k, lines.indexOf('', k)));
    });
    return sections;
}

// The page's member tables, a table per case, in the same shape: a check
// cell's first line is its figure (and verdict), its limit follows "≤".
function pageMembers(page) {
    return page.evaluate(() => {
        const tables = [...document.querySelectorAll('#results table.member-sections')];
        if (tables.length === 0) return null;
        const text = (td) => td.innerText.trim();
        const check = (td) => {
            const lines = td.innerText.split('\n').map((line) => line.trim());
            const limit = lines.find((line) => line.startsWith('≤ '));
            return { value: lines[0].replace(/ (OK|FAILS|not checked)$/, ''), limit: limit ? limit.slice(2) : '-',
                verdict: td.querySelector('.verdict')?.textContent ?? null,
                failMarked: td.querySelector('.verdict-fail') !== null };
        };
        return tables.flatMap((tableNode) => [...tableNode.tBodies[0].rows].map((row) => {
            const c = row.cells;
            return { case: tableNode.dataset.case, name: c[0].textContent, at: text(c[1]), moment: text(c[2]),
                shear: text(c[3]), depth: text(c[4]), steel: text(c[5]),
                checks: [check(c[6]), check(c[7]), check(c[8])], resisting: text(c[9]), required: text(c[10]),
                verdict: c[11].querySelector('.verdict').textContent,
                remarks: [...c[11].querySelectorAll('.remark')].map((node) => node.textContent) };
        }));
    });
}

const dash = (text) => (text === '—' ? '-' : text);

describe('members in bending and shear', () => {
    test('each section of each case, printed as the text report prints it, and what fails named', async () => {
        const { page, context } = await openPage(session);
        const seen = { fail: false, notChecked: false, shearUnchecked: false };
        for (const wall of MEMBER_WALLS) {
            await openExample(page, wall.example);
            for (const [path, value] of Object.entries(wall.edits)) await edit(page, path, value);
            const saved = await downloadText(page, 'save-wall');
            const file = join(scratch, `members-${wall.name.replace(/\W+/g, '-')}.json`);
            await writeFile(file, saved.text);
            const report = await nativeText(file);
            const json = JSON.parse(await nativeJson(file));
            const expected = textMemberSections(report).map(textMembers);
            assert.equal(expected.length, json.cases.length, wall.name);
            const shown = await pageMembers(page);
            const rows = json.cases.flatMap((c, k) => expected[k].map((row, s) => ({ row, c, section: c.stability.members[s] })));
            assert.equal(shown.length, rows.length, wall.name);
            rows.forEach(({ row, c, section }, k) => {
                const got = shown[k];
                const where = `${wall.name}, ${got.case}: ${got.name}`;
                assert.deepEqual([got.case, got.name], [c.case, `${row.member}, ${row.section}`], where);
                for (const key of ['at', 'moment', 'shear', 'depth', 'steel', 'resisting', 'required', 'verdict']) {
                    assert.equal(dash(got[key]), row[key], `${where}: ${key}`);
                }
                [row.concrete, row.steelStress, row.shearStress].forEach(([value, limit], n) => {
                    const check = got.checks[n];
                    assert.deepEqual([dash(check.value), check.limit], [value, limit], `${where}: check ${n}`);
                    const made = [section.concrete, section.steel, section.shearCheck][n];
                    const words = { pass: 'OK', fail: 'FAILS', 'not checked': 'not checked' };
                    // A check not made (the stem's shear without τa) shows no verdict of its own.
                    assert.equal(check.verdict, made === null || made.value === null ? null : words[made.verdict], `${where}: check ${n}`);
                    assert.equal(check.failMarked, made?.verdict === 'fail', `${where}: check ${n}`);
                    if (made?.verdict === 'fail') seen.fail = true;
                });
                // Every remark of the text report, the stem's shear without τa
                // among them, is the page's too.
                assert.deepEqual(got.remarks.map((text) => `${row.member}, ${row.section}: ${text}`), row.remarks, where);
                if (row.verdict === 'not checked') seen.notChecked = true;
                if (section.member === 'stem' && section.section === 'base' && section.shearCheck?.value === null) {
                    seen.shearUnchecked = true;
                }
            });

            // A failing section names itself in the status line, with its
            // figures; the wall fails when a member does.
            const text = await status(page);
            const failing = json.cases.flatMap((c) => c.stability.members
                .flatMap((m) => [['concrete', 'σc'], ['steel', 'σs'], ['shearCheck', 'τ']]
                    .filter(([key]) => m[key]?.verdict === 'fail')
                    .map(([key, symbol]) => `${m.member} (${m.section}) ${symbol} `)));
            for (const said of failing) assert.ok(text.includes(said), `${wall.name}: ${said} in ${text}`);
            assert.equal(/^Analysed: the wall FAILS: /.test(text), json.verdict === 'fail', `${wall.name}: ${text}`);
        }
        // The walls reach a failing stress, a section not checked and a
        // stem whose shear is not checked.
        assert.deepEqual(seen, { fail: true, notChecked: true, shearUnchecked: true });
        await context.close();
    });

    test('without the allowables: no table, a line saying how to check them; the fields and their defaults', async () => {
        const { page, context } = await openPage(session);
        // The bundled example has both allowables: take them away.
        assert.notEqual(await pageMembers(page), null);
        await edit(page, 'Stability.ConcreteAllowableStress', '');
        await edit(page, 'Stability.SteelAllowableStress', '');
        assert.equal(await pageMembers(page), null);
        assert.match(await page.locator('#results .member-checks-off').innerText(),
            /not checked: give ConcreteAllowableStress \(σca\) and SteelAllowableStress \(σsa\)/);
        const placeholders = await page.evaluate(() => ['ConcreteAllowableStress', 'SteelAllowableStress',
            'ModularRatio', 'SeismicStressFactor'].map((name) => document.querySelector(`input[name="Stability.${name}"]`)?.placeholder));
        assert.deepEqual(placeholders, ['', '', '15', '1.5']);
        // One allowable without the other is refused by the analysis, at its field.
        await edit(page, 'Stability.SteelAllowableStress', '180');
        assert.match(await status(page), /^Refused: .*ConcreteAllowableStress/);
        await edit(page, 'Stability.SteelAllowableStress', '');
        // No Stability object: no member line at all.
        await page.setChecked('#field-Stability-on', false);
        await page.waitForFunction(() => document.querySelector('#status').textContent.includes('stability not checked'));
        await settle(page);
        assert.equal(await page.locator('#results .member-checks-off, #results table.member-sections').count(), 0);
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
            assert.match(await status(page), ORDINARY_ANALYSED);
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
