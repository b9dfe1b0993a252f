// The page's module under Node.js, and the page's reading of links, without
// a browser: inputs of any size are refused or analysed, never a trap.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { site } from './page-harness.mjs';

const page = (file) => import(join(site(), 'js', file));

async function loadModule() {
    const { loadMorvelModule } = await page('morvel-module.js');
    return loadMorvelModule(await readFile(join(site(), 'morvel-page.wasm')));
}

const TOO_LARGE = 'input is larger than 16 MiB; expected a wall description (JSON)';

test('the module reads up to 16 MiB and refuses more, at its entry points and in the loader', async () => {
    const morvel = await loadModule();
    const limit = 16 << 20;
    assert.equal(morvel.inputLimit, limit);
    const wall = JSON.parse(await readFile(join(site(), 'examples/cantilever-wall.json'), 'utf8'));
    // A title that fills the description to the byte.
    const empty = JSON.stringify({ ...wall, Title: '' });
    const full = JSON.stringify({ ...wall, Title: 'x'.repeat(limit - Buffer.byteLength(empty)) });
    assert.equal(Buffer.byteLength(full), limit);
    const analysed = morvel.analyse(full);
    assert.ok(analysed.ok, analysed.error);
    assert.equal(JSON.parse(analysed.json).input.Title.length, limit - Buffer.byteLength(empty));
    assert.ok(morvel.members(full).ok);

    // One byte more, as bytes or as text (a string of 300 million characters
    // is refused by its length, never encoded).
    const over = Buffer.from(full + ' ');
    for (const input of [over, full + ' ', 'x'.repeat(300e6)]) {
        assert.deepEqual(morvel.analyse(input), { ok: false, error: TOO_LARGE });
        assert.deepEqual(morvel.members(input), { ok: false, error: TOO_LARGE });
        assert.deepEqual(morvel.sheet(input), { ok: false, error: TOO_LARGE });
    }

    // The entry points check the length themselves, before reading anything.
    const e = morvel.exports;
    assert.equal(e.morvel_page_buffer(limit + 1), 0);
    for (const entry of [e.morvel_page_analyse, e.morvel_page_members, e.morvel_page_sheet]) {
        const result = entry(0, limit + 1);
        assert.notEqual(result, 0);
        assert.equal(e.morvel_page_result_ok(result), 0);
        const text = Buffer.from(e.memory.buffer, e.morvel_page_result_data(result, 0) >>> 0,
            e.morvel_page_result_size(result, 0) >>> 0).toString();
        e.morvel_page_release(result);
        assert.equal(text, TOO_LARGE);
    }
    assert.ok(morvel.analyse(JSON.stringify(wall)).ok);
});

test('a link is measured before it is decoded', async () => {
    const { descriptionTextFromLink } = await page('wall-description.js');
    const at = (hash) => ({ hash });
    const limit = 12;
    const tooLarge = /^input is larger than/;
    const damaged = { error: 'its %-escapes are not UTF-8 text (the link is damaged or cut short)' };
    const CASES = [
        ['', null],
        ['#other', null],
        ['#wall=%7B%7D', { text: '{}' }],
        ['#wall=%ZZ', damaged],
        ['#wall=%C3', damaged],
        // 12 bytes: at the cap, written in 36 characters.
        [`#wall=${'%C3%A9'.repeat(6)}`, { text: 'é'.repeat(6) }],
        [`#wall=${'%C3%A9'.repeat(6)}x`, tooLarge],
        // Longer than three times the cap: refused undecoded (the escapes
        // are broken, so decoding would say otherwise).
        [`#wall=${'%ZZ'.repeat(13)}`, tooLarge],
    ];
    for (const [hash, expected] of CASES) {
        const read = descriptionTextFromLink(at(hash), limit);
        if (expected === tooLarge) assert.match(read.error, tooLarge, hash);
        else assert.deepEqual(read, expected, hash);
    }
});

// Figures as the text report prints them: rounded from the exact binary
// value with ties to even (C's "%.*f"), a result that rounds to zero without
// its sign, a single-precision result rounded as the float it is.
test('figures are printed as the text report prints them', async () => {
    const { fixedText, fixed, fixedSingle, degreesSingle } = await page('figures.js');
    const CASES = [
        [0.125, 2, '0.12'],          // exact ties go to the even digit
        [0.375, 2, '0.38'],
        [2.5, 0, '2'],
        [3.5, 0, '4'],
        [1.005, 2, '1.00'],          // the double lies below the tie
        [-2.675, 2, '-2.67'],
        [-0.0000038146973, 2, '0.00'],  // a residue: no sign
        [-0, 3, '0.000'],
        [-0.004, 2, '0.00'],
        [-0.005000001, 2, '-0.01'],
        [129.39984, 2, '129.40'],
        [5e-324, 3, '0.000'],
        [1e22, 1, '10000000000000000000000.0'],
        [123456.789, 0, '123457'],
        [NaN, 2, 'NaN'],
        [-Infinity, 2, '-Infinity'],
    ];
    for (const [value, decimals, text] of CASES) assert.equal(fixedText(value, decimals), text, `${value}, ${decimals}`);
    // "0.0065" in the report is the float 0.006500000134..., above the tie;
    // the double nearest 0.0065 lies below it.
    assert.equal(fixedSingle(0.0065, 3), '0.007');
    assert.equal(fixed(0.0065, 3), '0.006');
    assert.equal(fixed(null, 3), '—');
    assert.equal(fixed('NaN', 3), 'NaN');
    // ψ over a level backfill: -4.74174e-08 rad.
    assert.equal(degreesSingle(-4.74174e-8, 2), '0.00');
    assert.equal(degreesSingle(0.40564433, 2), '23.24');
});
