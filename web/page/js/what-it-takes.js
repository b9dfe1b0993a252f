// What it takes for a failing wall to pass: the least toe length and the
// least heel length that pass every check of every case, each with all else
// kept, found by the analysis's own sizing (the search morvel-wall --size
// makes) in a worker of its own, so that the search, hundreds of analyses,
// never holds up typing. Asked once an edit is committed; an answer for a
// wall no longer in the form is dropped.

import { fixed } from './figures.js';

export class WhatItTakes {
    // onHints(report, hints): the hints for the report's failing checks,
    // a Map from "case/check" to text.
    constructor(onHints) {
        this.onHints = onHints;
        this.worker = null;
        this.asked = 0;
        this.report = null;
        try {
            this.worker = new Worker(new URL('./analysis-worker.js', import.meta.url), { type: 'module' });
        } catch {
            return;
        }
        this.worker.addEventListener('message', (event) => this.#answered(event.data));
        this.worker.addEventListener('error', () => {
            this.worker = null;
        });
    }

    // Asks about the wall (its description text and report) when it fails;
    // any earlier question is forgotten.
    ask(text, report) {
        this.asked += 1;
        this.report = report;
        if (this.worker && report?.verdict === 'fail') {
            this.worker.postMessage({ id: this.asked, kind: 'what it takes', text });
        }
    }

    #answered({ id, result, failure }) {
        if (id !== this.asked || failure !== undefined || !result.ok) return;
        this.onHints(this.report, hintsFor(this.report, result));
    }
}

// The keys of the check rows (check-working.js) a case fails.
function failingChecks(stability) {
    const keys = [];
    if (stability.overturning.verdict === 'fail') keys.push('eccentricity');
    if (stability.sliding.verdict === 'fail') keys.push('sliding');
    if (stability.bearing.verdict === 'fail') keys.push('bearing');
    (stability.slabShear ?? []).forEach((slab, k) => {
        if (slab.check.verdict === 'fail') keys.push(`slab-${k}`);
    });
    if (stability.membersVerdict === 'fail') keys.push('members');
    return keys;
}

// "passes with a toe of 1.650 m or a heel of 3.150 m, all else kept".
export function hintsFor(report, takes) {
    const ways = [];
    for (const [sizing, words] of [[takes.toe, 'toe'], [takes.heel, 'heel']]) {
        if (!sizing?.passes) continue;
        const d = sizing.dimensions[0];
        ways.push(`a ${words} of ${fixed(d.value, 3)} m${d.governing.length ? ` (${d.governing.join(', ')} governs)` : ''}`);
    }
    const text = ways.length ? `passes with ${ways.join(' or ')}, all else kept`
        : 'no toe or heel length alone makes it pass';
    const hints = new Map();
    for (const c of report.cases) {
        if (!c.stability) continue;
        for (const key of failingChecks(c.stability)) hints.set(`${c.case}/${key}`, text);
    }
    return hints;
}
