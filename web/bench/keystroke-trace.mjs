// Where the time from a keystroke to its painted frame goes: the page
// benchmark's typing (typist.mjs) under a Chromium trace, each key's window
// (from its event time to the first task after the next frame, as
// page-speed.mjs measures it) split into the main thread's work by what ran:
// the key's own handling, the worker's answer, the frame's style, layout,
// paint and layerizing. Each event's self time is counted under the
// outermost task it ran in ("HandlePostMessage > ParseHTML": the drawing's
// text parsed while the answer is shown), as a mean per key over all keys,
// over the middle fifth and over the slowest tenth.
//
//   node web/bench/keystroke-trace.mjs SITE_DIR [--keys N] [--pause MS]
//
// --pause: as page-speed.mjs's, the typist stops for MS after each value.
//
// Tracing slows the page by about a tenth; compare sites traced alike.
// A benchmark, never a test.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import process from 'node:process';
import { chromium } from '../tests/node_modules/playwright-core/index.mjs';
import { startServer } from '../tools/serve.mjs';
import { EXAMPLES, typeValues } from './typist.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? Number(args[args.indexOf(name) + 1]) : fallback);
const site = args.find((a, k) => !a.startsWith('--') && !['--keys', '--pause'].includes(args[k - 1]));
const keys = option('--keys', 160);
const pause = option('--pause', 0);
if (!site) {
    process.stderr.write('usage: node keystroke-trace.mjs SITE_DIR [--keys N] [--pause MS]\n');
    process.exit(2);
}
const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing', 'toplevel',
    'blink', 'cc', 'v8'];
// Tasks that only wrap others: an event is named by the outermost task
// below these.
const WRAPPERS = new Set(['RunTask', 'ThreadControllerImpl::RunTask', 'LatencyInfo.Flow']);

// Each key's window, marked in the trace from the page: key-start-N at the
// key's event time, key-end-N in the first task after the next frame.
function markKeys() {
    let n = 0;
    document.addEventListener('keydown', (event) => {
        const k = n++;
        performance.mark(`key-start-${k}`, { startTime: event.timeStamp });
        requestAnimationFrame(() => setTimeout(() => performance.mark(`key-end-${k}`), 0));
    }, true);
}

async function traceTyping(browser, url, example) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await page.addInitScript(markKeys);
    await page.goto(url);
    await page.waitForSelector('body.ready');
    const text = await readFile(join(site, 'examples', example), 'utf8');
    await page.evaluate((t) => window.morvelPage.open(t, 'benchmark'), text);
    const cdp = await page.context().newCDPSession(page);
    const events = [];
    cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
    const complete = new Promise((done) => cdp.once('Tracing.tracingComplete', done));
    await cdp.send('Tracing.start', { transferMode: 'ReportEvents', traceConfig: { includedCategories: CATEGORIES } });
    await typeValues(page, { keys: keys / EXAMPLES.length, pause });
    await page.waitForTimeout(400);
    await cdp.send('Tracing.end');
    await complete;
    await page.close();
    return events;
}

// The main thread's complete events, each with its parent and the name of
// its outermost task.
function mainThreadEvents(events, thread) {
    const open = new Map();
    const spans = [];
    for (const e of events) {
        if (`${e.pid}:${e.tid}` !== thread) continue;
        if (e.ph === 'X' && e.dur > 0) spans.push({ name: e.name, type: e.args?.data?.type, ts: e.ts, end: e.ts + e.dur });
        else if (e.ph === 'B') open.set(e.name, e);
        else if (e.ph === 'E' && open.has(e.name)) {
            const b = open.get(e.name);
            spans.push({ name: b.name, type: b.args?.data?.type, ts: b.ts, end: e.ts });
        }
    }
    spans.sort((a, b) => a.ts - b.ts || b.end - a.end);
    const stack = [];
    for (const span of spans) {
        while (stack.length && stack.at(-1).end <= span.ts) stack.pop();
        span.children = [];
        stack.at(-1)?.children.push(span);
        const outer = stack.find((s) => !WRAPPERS.has(s.name));
        span.label = span.name === 'EventDispatch' ? `EventDispatch ${span.type}` : span.name;
        span.top = outer ? outer.label : null;
        stack.push(span);
    }
    return spans;
}

// The self time of each event inside each key's window, by label.
function keyWindows(events) {
    const marks = new Map();
    let thread = null;
    for (const e of events) {
        if (e.cat === 'blink.user_timing' && /^key-(start|end)-\d+$/.test(e.name)) {
            marks.set(e.name, e.ts);
            thread = `${e.pid}:${e.tid}`;
        }
    }
    const windows = [];
    for (const [name, start] of marks) {
        const k = name.match(/^key-start-(\d+)$/)?.[1];
        if (k !== undefined && marks.has(`key-end-${k}`)) windows.push({ start, end: marks.get(`key-end-${k}`), self: new Map() });
    }
    for (const span of mainThreadEvents(events, thread)) {
        if (WRAPPERS.has(span.name)) continue;
        // The span less its children.
        let pieces = [[span.ts, span.end]];
        for (const child of span.children) {
            pieces = pieces.flatMap(([a, b]) => (child.end <= a || child.ts >= b ? [[a, b]]
                : [[a, child.ts], [child.end, b]].filter(([x, y]) => y > x)));
        }
        const label = span.top ? `${span.top} > ${span.label}` : span.label;
        for (const w of windows) {
            for (const [a, b] of pieces) {
                const overlap = Math.min(w.end, b) - Math.max(w.start, a);
                if (overlap > 0) w.self.set(label, (w.self.get(label) ?? 0) + overlap / 1000);
            }
        }
    }
    return windows.map((w) => ({ latency: (w.end - w.start) / 1000, self: w.self }));
}

const { server, url } = await startServer(site, 0);
const browser = await chromium.launch({ executablePath: process.env.MORVEL_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu'] });
const windows = [];
for (const example of EXAMPLES) windows.push(...keyWindows(await traceTyping(browser, url, example)));
await browser.close();
server.close();

windows.sort((a, b) => a.latency - b.latency);
const at = (q) => windows[Math.min(windows.length - 1, Math.floor(q * windows.length))].latency;
const groups = [windows, windows.slice(Math.floor(0.4 * windows.length), Math.floor(0.6 * windows.length)),
    windows.slice(Math.floor(0.9 * windows.length))];
const means = groups.map((group) => {
    const sums = new Map();
    for (const w of group) for (const [label, ms] of w.self) sums.set(label, (sums.get(label) ?? 0) + ms / group.length);
    return sums;
});
console.log(`${windows.length} keys traced: median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, `
    + `max ${windows.at(-1).latency.toFixed(1)} ms`);
console.log('| Main thread, self time within the key\'s window (ms a key) | all keys | middle fifth | slowest tenth |');
console.log('|---|---:|---:|---:|');
const labels = [...means[0].keys()].sort((a, b) => (means[2].get(b) ?? 0) - (means[2].get(a) ?? 0));
for (const label of labels) {
    const row = means.map((m) => m.get(label) ?? 0);
    if (Math.max(...row) < 0.1) continue;
    console.log(`| ${label} | ${row.map((ms) => ms.toFixed(2)).join(' | ')} |`);
}
