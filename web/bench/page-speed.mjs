// The page's speed in headless Chromium against the native analysis, in one
// run: how long the page takes to show its first results, how long one
// recompute takes (the whole edit: the form read, the analysis in
// WebAssembly, the results and drawings redrawn), against morvel-bench's
// PageAnalysis (the same analysis and reports, native), measured before and
// after the browser and averaged; and the time from a keystroke to the frame
// painted after it, at 1280 × 800, typing into fields of both examples.
//
//   node web/bench/page-speed.mjs SITE_DIR MORVEL_BENCH [--loads N] [--edits N] [--keys N] [--pause MS]
//   node web/bench/page-speed.mjs --keystrokes-only [--keys N] [--pause MS] SITE_DIR...
//
// SITE_DIR may be the site of another version of the page (the keystroke
// measurement needs nothing of the page but its form), to compare the two.
// --keystrokes-only measures only the keystrokes, each site in turn, in one
// browser: several sites, or one site given several times, make rounds
// alternating between versions on the same machine at the same time.
// --pause makes the typist stop for MS after each value, before the next
// field (by default none: the next field is clicked at once).
//
// A benchmark, never a test: timings on a shared machine are not pass/fail.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import process from 'node:process';
import { chromium } from '../tests/node_modules/playwright-core/index.mjs';
import { startServer } from '../tools/serve.mjs';
import { EXAMPLES, typeValues } from './typist.mjs';

const run = promisify(execFile);
const args = process.argv.slice(2);
const option = (name, fallback) => {
    const k = args.indexOf(name);
    return k >= 0 ? Number(args[k + 1]) : fallback;
};
const keystrokesOnly = args.includes('--keystrokes-only');
const VALUED = new Set(['--loads', '--edits', '--keys', '--pause']);
const positional = args.filter((a, k) => !a.startsWith('--') && !VALUED.has(args[k - 1]));
const [site, bench] = positional;
if (!site || (!bench && !keystrokesOnly)) {
    process.stderr.write('usage: node page-speed.mjs SITE_DIR MORVEL_BENCH [--loads N] [--edits N] [--keys N] [--pause MS]\n'
        + '       node page-speed.mjs --keystrokes-only [--keys N] [--pause MS] SITE_DIR...\n');
    process.exit(2);
}
const loads = option('--loads', 7);
const edits = option('--edits', 200);
const keys = option('--keys', 240);
const pause = option('--pause', 0);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const launch = () => chromium.launch({ executablePath: process.env.MORVEL_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu'] });

// Native µs per wall for each example (CPU time of one analysis with reports).
async function nativeMicros() {
    const { stdout } = await run(bench, ['--benchmark_filter=^PageAnalysis/', '--benchmark_format=json',
        '--benchmark_repetitions=5', '--benchmark_report_aggregates_only=true'], { maxBuffer: 16 << 20 });
    const times = {};
    for (const b of JSON.parse(stdout).benchmarks) {
        if (b.aggregate_name !== 'median') continue;
        times[b.run_name.replace('PageAnalysis/', '')] = b.cpu_time;
    }
    return times;
}

// Keystroke to painted frame: from the key's event time to the first task
// after the next frame (a frame asked for on the key runs its callbacks
// before any the page asks for after it, and a task posted from there runs
// once that frame is painted). Typed as a quick typist types, 60 ms a key,
// new values into fields of each example (typist.mjs).
async function keystrokeLatencies(browser, url, siteDir) {
    const latencies = [];
    for (const example of EXAMPLES) {
        const text = await readFile(join(siteDir, 'examples', example), 'utf8');
        const typing = await browser.newPage({ viewport: { width: 1280, height: 800 } });
        await typing.addInitScript(() => {
            window.keyLatencies = [];
            document.addEventListener('keydown', (event) => {
                const start = event.timeStamp;
                requestAnimationFrame(() => setTimeout(() => window.keyLatencies.push(performance.now() - start), 0));
            }, true);
        });
        await typing.goto(url);
        await typing.waitForSelector('body.ready');
        await typing.evaluate((t) => window.morvelPage.open(t, 'benchmark'), text);
        await typeValues(typing, { keys: keys / EXAMPLES.length, pause });
        await typing.waitForTimeout(300);
        latencies.push(...(await typing.evaluate(() => window.keyLatencies)));
        await typing.close();
    }
    return latencies.sort((a, b) => a - b);
}

function latencyLine(sorted) {
    const quantile = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return `median ${quantile(0.5).toFixed(1)} ms, p90 ${quantile(0.9).toFixed(1)} ms, max ${sorted[sorted.length - 1].toFixed(1)} ms`;
}

if (keystrokesOnly) {
    const browser = await launch();
    for (const siteDir of positional) {
        const { server, url } = await startServer(siteDir, 0);
        const sorted = await keystrokeLatencies(browser, url, siteDir);
        console.log(`${siteDir}: keystroke to painted frame at 1280 × 800, ${sorted.length} keys on both examples: `
            + latencyLine(sorted));
        await new Promise((done) => server.close(done));
    }
    await browser.close();
    process.exit(0);
}

const nativeBefore = await nativeMicros();
const { server, url } = await startServer(site, 0);
const browser = await launch();
const ready = [];
for (let k = 0; k < loads; ++k) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.goto(url);
    await page.waitForSelector('body.ready');
    ready.push(await page.evaluate(() => window.morvelPage.readyAt));
    await page.close();
}
const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
await page.goto(url);
await page.waitForSelector('body.ready');
// WebAssembly starts in a baseline compiler and moves hot functions to the
// optimising one while it runs: both examples are analysed a while first.
for (const example of EXAMPLES) {
    const text = await readFile(join(site, 'examples', example), 'utf8');
    await page.evaluate((t) => {
        for (let k = 0; k < 300; ++k) window.morvelPage.morvel.analyse(t);
    }, text);
}
const browserTimes = {};
for (const example of EXAMPLES) {
    const text = await readFile(join(site, 'examples', example), 'utf8');
    // The browser's clock ticks in 0.1 ms steps here, so each figure is the
    // median over rounds of the mean of ten runs.
    browserTimes[example] = await page.evaluate(({ text, edits }) => {
        const designer = window.morvelPage;
        designer.open(text, 'benchmark');
        const description = designer.form.description().text();
        const meanOfTen = (work) => {
            const t0 = performance.now();
            for (let k = 0; k < 10; ++k) work();
            return (performance.now() - t0) / 10;
        };
        const recompute = [];
        const analyse = [];
        for (let round = 0; round < edits / 10; ++round) {
            recompute.push(meanOfTen(() => designer.recompute()));
            analyse.push(meanOfTen(() => designer.morvel.analyse(description)));
        }
        const med = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
        return { recompute: med(recompute.slice(1)), analyse: med(analyse.slice(1)) };
    }, { text, edits });
}

const sorted = await keystrokeLatencies(browser, url, site);
await browser.close();
server.close();
const nativeAfter = await nativeMicros();
const wasm = await readFile(join(site, 'morvel-page.wasm'));
const { gzipSync } = await import('node:zlib');

console.log(`page interactive (first results shown), median of ${loads} loads: ${median(ready).toFixed(0)} ms`);
console.log(`WebAssembly module: ${(wasm.length / 1024).toFixed(0)} KiB, ${(gzipSync(wasm, { level: 9 }).length / 1024).toFixed(0)} KiB gzipped`);
console.log('| Example | Native analysis + reports | Module in Chromium | Whole recompute | Module / native | Recompute / native |');
console.log('|---|---:|---:|---:|---:|---:|');
for (const example of EXAMPLES) {
    const native = (nativeBefore[example] + nativeAfter[example]) / 2 / 1000;  // ms
    const t = browserTimes[example];
    console.log(`| ${example} | ${native.toFixed(3)} ms | ${t.analyse.toFixed(3)} ms | ${t.recompute.toFixed(2)} ms | `
        + `${(t.analyse / native).toFixed(2)}× | ${(t.recompute / native).toFixed(2)}× |`);
}
console.log(`keystroke to painted frame at 1280 × 800, ${sorted.length} keys on both examples: `
    + latencyLine(sorted));
