// The page module's sizing under Node.js: the bits morvel-wall --size gives,
// and "what it takes" for a wall that fails.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import process from 'node:process';
import { site } from './page-harness.mjs';

const run = promisify(execFile);

async function loadModule() {
    const { loadMorvelModule } = await import(join(site(), 'js', 'morvel-module.js'));
    return loadMorvelModule(await readFile(join(site(), 'morvel-page.wasm')));
}

test('the module sizes a wall as morvel-wall --size does', async () => {
    const morvel = await loadModule();
    const path = join(site(), 'examples/cantilever-wall-seismic.json');
    const text = await readFile(path, 'utf8');
    const sized = morvel.size(text, ['ToeLength', 'HeelLength=0.5:5']);
    assert.ok(sized.ok, sized.error);
    const cli = JSON.parse((await run(process.env.MORVEL_WALL,
        ['--size', '--json', '--vary', 'ToeLength', '--vary', 'HeelLength=0.5:5', path])).stdout);
    assert.deepEqual(sized.sizing, cli);
    assert.ok(sized.sizing.passes);
    assert.ok(sized.svg.startsWith('<?xml'));
    assert.ok(morvel.analyse(sized.sizing.description).ok);
    assert.deepEqual(morvel.size(text, ['ToeWidth']),
        { ok: false, error: 'cannot vary "ToeWidth"; expected one of ToeLength, HeelLength, '
            + 'StemBaseThickness, FootingThickness, StemBarPitch, ToeBarPitch, HeelBarPitch' });
});

test('what it takes: the least toe and the least heel, each with all else kept', async () => {
    const morvel = await loadModule();
    const wall = JSON.parse(await readFile(join(site(), 'examples/cantilever-wall.json'), 'utf8'));
    // A heel too short to hold the wall from sliding.
    const failing = JSON.stringify({ ...wall, HeelLength: 0.3 });
    assert.equal(JSON.parse(morvel.analyse(failing).json).verdict, 'fail');
    const takes = morvel.whatItTakes(failing);
    assert.ok(takes.ok, takes.error);
    for (const [sizing, name, kept, keptValue] of [[takes.toe, 'ToeLength', 'HeelLength', 0.3],
                                                   [takes.heel, 'HeelLength', 'ToeLength', 1.2]]) {
        assert.equal(sizing.dimensions.length, 1);
        assert.equal(sizing.dimensions[0].name, name);
        const sized = JSON.parse(sizing.description);
        assert.equal(sized[kept], keptValue);
        if (sizing.passes) {
            assert.equal(JSON.parse(morvel.analyse(sizing.description).json).verdict, 'pass');
            assert.ok(sizing.dimensions[0].governing.length > 0 || sizing.dimensions[0].atBound);
        } else {
            assert.ok(sizing.failing.length > 0);
        }
    }
    assert.ok(takes.heel.passes);
    assert.deepEqual(morvel.whatItTakes('{'), { ok: false, error: morvel.analyse('{').error });
});
