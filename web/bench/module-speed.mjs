// Two or more builds of the page's module side by side under Node.js (the
// V8 engine of Chromium), for choosing build options: each module's size,
// gzipped, and its time per call of the page's entry points on the bundled
// examples (analyse: the analysis with its JSON report and drawing; sheet:
// the calculation sheet; size: the default sizing, a few hundred analyses). The modules take turns, round
// after round, so a busy machine slows them alike; the ratios to the first
// module are what to read.
//
//   node web/bench/module-speed.mjs SITE_DIR A.wasm B.wasm ... [--rounds N]
//
// A benchmark, never a test: timings on a shared machine are not pass/fail.
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import process from 'node:process';

const args = process.argv.slice(2);
const k = args.indexOf('--rounds');
const rounds = k >= 0 ? Number(args[k + 1]) : 15;
const [site, ...modules] = args.filter((a, i) => !a.startsWith('--') && args[i - 1] !== '--rounds');
if (!site || modules.length === 0) {
    process.stderr.write('usage: node module-speed.mjs SITE_DIR A.wasm [B.wasm ...] [--rounds N]\n');
    process.exit(2);
}
const { loadMorvelModule } = await import(pathToFileURL(resolve(site, 'js', 'morvel-module.js')).href);
const examples = await Promise.all(['cantilever-wall.json', 'cantilever-wall-seismic.json'].map(
    (name) => readFile(join(site, 'examples', name), 'utf8')));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const loaded = [];
for (const file of modules) {
    const bytes = await readFile(file);
    loaded.push({ file, gzipped: gzipSync(bytes, { level: 9 }).length, morvel: await loadMorvelModule(bytes) });
}
const tasks = [
    ['analyse ordinary', (m) => m.analyse(examples[0]), 50],
    ['analyse seismic', (m) => m.analyse(examples[1]), 50],
    ['sheet ordinary', (m) => m.sheet(examples[0]), 10],
    ['size ordinary', (m) => m.size(examples[0]), 1],
];
// The same bytes from every module, or the timings compare different work.
for (const [name, call] of tasks) {
    const first = JSON.stringify(call(loaded[0].morvel));
    for (const m of loaded.slice(1)) {
        if (JSON.stringify(call(m.morvel)) !== first) throw new Error(`${m.file}: ${name} differs`);
    }
}
const times = loaded.map(() => tasks.map(() => []));
for (let round = 0; round < rounds; ++round) {
    loaded.forEach((m, i) => tasks.forEach(([, call, repeat], t) => {
        const start = process.hrtime.bigint();
        for (let r = 0; r < repeat; ++r) call(m.morvel);
        times[i][t].push(Number(process.hrtime.bigint() - start) / 1e6 / repeat);
    }));
}
const base = times[0].map(median);
for (const [i, m] of loaded.entries()) {
    const cells = tasks.map(([name], t) => {
        const ms = median(times[i][t]);
        return `${name} ${ms.toFixed(3)} ms (${(ms / base[t]).toFixed(2)}x)`;
    });
    process.stdout.write(`${m.file}: ${m.gzipped} bytes gzipped (${(m.gzipped / loaded[0].gzipped).toFixed(3)}x); ${cells.join('; ')}\n`);
}
