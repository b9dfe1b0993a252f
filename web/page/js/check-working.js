// The verdict of every check at a glance, each row able to open its working:
// the loads with their arms and moments, Mr and Mo, each formula with the
// report's numbers put in, and the pressure under the footing. Everything
// comes from the --json report; the page computes no check of its own, it
// only lays the analysis's figures out as an engineer writes them by hand,
// each printed as the text report prints it (figures.js).

import { fixed } from './figures.js';
import { caseName, cell, verdictBadge } from './result-cells.js';

// The rows of the overview: a key (kept across redraws for the rows left
// open), the check in words, how the case's value is found in its
// stability, its decimals and relation, and its working.
const STABILITY_CHECKS = [
    { key: 'eccentricity', words: 'Eccentricity |e| (overturning)', unit: 'm', symbol: '|e|',
        check: (s) => s.overturning, decimals: 3, relation: '≤', working: eccentricityWorking },
    { key: 'sliding', words: 'Sliding Fs', unit: '', symbol: 'Fs',
        check: (s) => s.sliding, decimals: 3, relation: '≥', working: slidingWorking },
    { key: 'bearing', words: 'Bearing q1', unit: 'kN/m²', symbol: 'q1',
        check: (s) => s.bearing, decimals: 1, relation: '≤', working: bearingWorking },
];
const SLAB_CHECKS = [0, 1].map((k) => ({
    key: `slab-${k}`, words: k === 0 ? 'Toe slab shear τ' : 'Heel slab shear τ', unit: 'N/mm²', symbol: 'τ',
    check: (s) => s.slabShear[k].check, decimals: 3, relation: '≤', working: (s) => slabWorking(s.slabShear[k]),
    noSection: (s) => !s.slabShear[k].onSlab,
}));

const f = fixed;
const line = (text, className = 'formula') => cell('p', text, className);

// The loads on the wall as the text report tables them: V or H, the arm, the
// moment about the toe end in the column it counts in (Mr holds the wall up,
// Mo turns it over the toe), and the sums.
function loadTable(s) {
    const t = document.createElement('table');
    t.className = 'loads';
    const head = t.createTHead().insertRow();
    for (const h of ['Load', 'V (kN/m)', 'H (kN/m)', 'arm (m)', 'Mr (kN·m/m)', 'Mo (kN·m/m)']) {
        const th = cell('th', h);
        th.scope = 'col';
        head.append(th);
    }
    const body = t.createTBody();
    const row = (name, values, className) => {
        const tr = body.insertRow();
        if (className) tr.className = className;
        const th = cell('th', name);
        th.scope = 'row';
        tr.append(th, ...values.map((v) => cell('td', v)));
    };
    for (const load of s.loads) {
        const vertical = load.direction === 'vertical';
        const moment = f(Math.abs(load.moment), 2);
        row(load.name, [vertical ? f(load.force, 2) : '', vertical ? '' : f(load.force, 2), f(load.arm, 3),
            load.resisting ? moment : '', load.resisting ? '' : moment]);
    }
    row('sum', [f(s.sumV, 2), f(s.sumH, 2), '', f(s.resistingMoment, 2), f(s.overturningMoment, 2)], 'sum');
    const scroller = cell('div', '', 'table-scroll');
    scroller.append(t);
    const parts = [scroller, line('V downward, H towards the toe; the arm of V from the toe end, that of H above '
        + 'the footing underside; moments about the toe end.', 'note')];
    const v = s.variableSurcharge;
    if (v) {
        parts.push(line(`The surcharge on the heel, V ${f(v.load.force, 2)} kN/m at ${f(v.load.arm, 3)} m, `
            + `M ${f(v.load.moment, 2)} kN·m/m, is a variable load: it is in the thrust but not in the sums `
            + '(it would hold the wall up); bearing takes the larger effect with and without it.', 'note'));
    }
    return parts;
}

function limitDivisor(s, given) {
    const n = s.seismic ? given.SeismicEccentricityDivisor : given.EccentricityDivisor;
    return typeof n === 'number' ? `B/${Number.isInteger(n) ? n : f(n, 3)}` : 'limit';
}

function eccentricityWorking(s, given) {
    const parts = loadTable(s);
    if (s.resultantFromToe === null || s.eccentricity === null) {
        parts.push(line('No resultant: ΣV ≤ 0, the loads lift the wall off the ground.'));
        return parts;
    }
    parts.push(
        line(`d = (Mr − Mo) / ΣV = (${f(s.resistingMoment, 2)} − ${f(s.overturningMoment, 2)}) / ${f(s.sumV, 2)}`
            + ` = ${f(s.resultantFromToe, 3)} m from the toe end`),
        line(`e = B/2 − d = ${f(s.footingWidth / 2, 3)} − ${f(s.resultantFromToe, 3)} = ${f(s.eccentricity, 3)} m`
            + (s.eccentricity >= 0 ? ' (towards the toe)' : ' (towards the heel)')),
        verdictLine(`|e| = ${f(s.overturning.value, 3)} m ≤ ${limitDivisor(s, given)} = ${f(s.overturning.limit, 3)} m`,
            s.overturning),
        line(s.momentRatio === null ? 'Mr / Mo: none, no overturning moment'
            : `Mr / Mo = ${f(s.resistingMoment, 2)} / ${f(s.overturningMoment, 2)} = ${f(s.momentRatio, 3)}`, 'note'),
    );
    return parts;
}

function slidingWorking(s, given) {
    const c = s.sliding;
    return [
        line(`Fs = (μ ΣV + cB B′) / ΣH = (${f(given.BaseFriction, 3)} × ${f(s.sumV, 2)} + ${f(given.BaseAdhesion, 2)}`
            + ` × ${f(s.adhesionWidth, 3)}) / ${f(s.sumH, 2)} = ${f(s.slidingResistance, 2)} / ${f(s.sumH, 2)}`
            + ` = ${f(c.value, 3)}`),
        verdictLine(`Fs = ${f(c.value, 3)} ≥ ${f(c.limit, 3)}`, c),
        line('μ: BaseFriction, cB: BaseAdhesion (kN/m²), B′: the width of the footing that bears (m); '
            + 'ΣV and ΣH from the loads of the eccentricity check.', 'note'),
    ];
}

function pressureLines(p) {
    switch (p.shape) {
        case 'trapezoid':
            return [line('Trapezoid over the whole footing (|e| ≤ B/6): q = ΣV / B (1 ± 6e / B)'),
                line(`${f(p.qToe, 2)} kN/m² at the toe end, ${f(p.qHeel, 2)} kN/m² at the heel end`)];
        case 'triangle':
            return [line(`Triangle (B/6 < |e| < B/2) over 3 d′ = ${f(p.contactTo - p.contactFrom, 3)} m from the `
                + `${p.qToe > 0 ? 'toe' : 'heel'} end, d′ = B/2 − |e|`),
            line(`q1 = 2 ΣV / (3 d′) = ${f(p.q1, 2)} kN/m², q2 = 0; `
                + `${f(p.qToe, 2)} kN/m² at the toe end, ${f(p.qHeel, 2)} kN/m² at the heel end`)];
        default:
            return [line('No bearing pressure: the wall tips over or lifts off.')];
    }
}

function bearingWorking(s, given) {
    const c = s.bearing;
    const qa = s.seismic ? `${f(given.SeismicBearingFactor, 2)} qa` : 'qa';
    const parts = [line(`ΣV = ${f(s.sumV, 2)} kN/m, B = ${f(s.footingWidth, 3)} m, e = ${f(s.eccentricity, 3)} m`),
        ...pressureLines(s.bearingPressure)];
    const v = s.variableSurcharge;
    if (v) {
        parts.push(line(`With the surcharge on the heel (ΣV = ${f(v.sumV, 2)} kN/m, e = ${f(v.eccentricity, 3)} m)`
            + `${v.governsBearing ? ', which governs' : ''}:`), ...pressureLines(v.bearingPressure));
    }
    parts.push(verdictLine(`q1 = ${f(c.value, 2)} kN/m² ≤ ${qa} = ${f(c.limit, 2)} kN/m²`, c));
    return parts;
}

function slabWorking(slab) {
    if (!slab.onSlab) return [line(slab.check.remark ?? 'No check section on the slab.')];
    const forces = slab.member === 'toe slab'
        ? `ground ${f(slab.groundForce, 2)} up − slab ${f(slab.slabWeight, 2)} down`
        : `slab ${f(slab.slabWeight, 2)} + soil ${f(slab.soilWeight, 2)} + surcharge ${f(slab.surcharge, 2)}`
            + ` + PV ${f(slab.verticalThrust, 2)} down − ground ${f(slab.groundForce, 2)} up`;
    const c = slab.check;
    const parts = [
        line(`At ${f(slab.sectionFromToe, 3)} m from the toe end: t = ${f(slab.thickness, 3)} m, `
            + `d = ${f(slab.effectiveDepth, 1)} mm`),
        line(`S = ${forces} = ${f(slab.shear, 2)} kN/m`),
        line(`τ = |S| / (b d) = ${f(Math.abs(slab.shear), 2)} kN / (1000 mm × ${f(slab.effectiveDepth, 1)} mm)`
            + ` = ${f(slab.stress, 4)} N/mm²`),
        line(`allowed τa × Ce × Cpt × Cdc = ${f(slab.allowableStress, 4)} N/mm² (Ce ${f(slab.Ce, 4)}, `
            + `Cpt ${f(slab.Cpt, 4)}, Cdc ${f(slab.Cdc, 4)})`),
    ];
    if (c.value !== null) parts.push(verdictLine(`τ = ${f(c.value, 4)} ≤ ${f(c.limit, 4)} N/mm²`, c));
    else parts.push(verdictLine(c.remark ?? '', c));
    return parts;
}

function verdictLine(text, check) {
    const p = line(`${text}: `, 'formula result');
    p.append(verdictBadge(check.verdict));
    if (check.remark) p.append(cell('span', ` (${check.remark})`, 'remark'));
    return p;
}

// One case's cell of a check row: the value and its verdict.
function valueCell(row, s) {
    const td = document.createElement('td');
    if (row.noSection?.(s)) {
        td.append(cell('span', 'no check section', 'no-section'), ' ', verdictBadge(row.check(s).verdict));
        return td;
    }
    const check = row.check(s);
    const value = check.value === null ? '—' : `${row.symbol} ${f(check.value, row.decimals)}`;
    td.append(cell('span', value, 'figure'), ' ', verdictBadge(check.verdict));
    td.append(cell('span', ` ${row.relation} ${f(check.limit, row.decimals)}${row.unit ? ` ${row.unit}` : ''}`,
        'limit'));
    return td;
}

// The members' verdict in a case, with the nearest a section comes to its
// limit and the failing sections named.
function membersCell(s) {
    const td = document.createElement('td');
    if (s.largestStressRatio !== null) td.append(cell('span', `largest σ/σa, τ/τa ${f(s.largestStressRatio, 3)}`, 'figure'), ' ');
    td.append(verdictBadge(s.membersVerdict));
    const failing = s.members.filter((m) => m.verdict === 'fail').map((m) => `${m.member} (${m.section})`);
    if (failing.length) td.append(cell('span', ` ${failing.join(', ')}`, 'limit'));
    return td;
}

// The overview: a row for each check with a cell for each case and a button
// opening its working below it; `open` holds the keys of the rows open, and
// `hints` (a map from "case/key" to text) what would make a failing check
// pass, when known.
export function checkOverview(report, open, hints = new Map()) {
    const cases = report.cases;
    const container = document.createElement('div');
    container.className = 'check-overview';
    if (!cases.every((c) => c.stability)) {
        container.append(cell('p', 'Stability not checked: tick "Check stability" in the form to check the wall.',
            'note'));
        return container;
    }
    const given = report.input.Stability ?? {};
    const t = document.createElement('table');
    t.className = 'checks';
    t.append(cell('caption', 'Checks of the wall, each case in a column'));
    const head = t.createTHead().insertRow();
    head.append(cell('th', 'Check'), ...cases.map((c) => cell('th', `${caseName(c)} case`)));
    for (const th of head.cells) th.scope = 'col';
    const body = t.createTBody();
    const rows = [...STABILITY_CHECKS];
    if (cases.every((c) => c.stability.slabShear !== null)) rows.push(...SLAB_CHECKS);
    for (const row of rows) {
        const tr = body.insertRow();
        tr.dataset.check = row.key;
        tr.classList.toggle('failing', cases.some((c) => row.check(c.stability).verdict === 'fail'));
        const th = document.createElement('th');
        th.scope = 'row';
        const toggle = cell('button', row.words, 'working-toggle');
        toggle.type = 'button';
        const id = `working-${row.key}`;
        toggle.setAttribute('aria-controls', id);
        toggle.setAttribute('aria-expanded', open.has(row.key) ? 'true' : 'false');
        th.append(toggle);
        tr.append(th, ...cases.map((c) => {
            const td = valueCell(row, c.stability);
            const hint = hints.get(`${c.case}/${row.key}`);
            if (hint) td.append(cell('span', hint, 'hint'));
            return td;
        }));
        const work = body.insertRow();
        work.className = 'working';
        work.id = id;
        work.hidden = !open.has(row.key);
        const td = work.insertCell();
        td.colSpan = cases.length + 1;
        const grid = cell('div', '', 'working-cases');
        for (const c of cases) {
            const one = cell('div', '', 'working-case');
            one.append(cell('h4', `${caseName(c)} case${c.stability.seismic ? `, kh = ${fixed(c.seismicCoefficient, 3)}` : ''}`),
                ...row.working(c.stability, given));
            grid.append(one);
        }
        td.append(grid);
    }
    if (cases.every((c) => c.stability.members !== null)) {
        const tr = body.insertRow();
        tr.dataset.check = 'members';
        const th = cell('th', 'Members in bending and shear');
        th.scope = 'row';
        tr.append(th, ...cases.map((c) => {
            const td = membersCell(c.stability);
            const hint = hints.get(`${c.case}/members`);
            if (hint) td.append(cell('span', hint, 'hint'));
            return td;
        }));
    }
    const tr = body.insertRow();
    tr.className = 'verdict-row';
    const th = cell('th', 'Verdict');
    th.scope = 'row';
    tr.append(th, ...cases.map((c) => {
        const td = document.createElement('td');
        td.append(verdictBadge(c.stability.verdict));
        return td;
    }));
    container.append(t);
    return container;
}

// Opens or closes a row's working; returns the key and whether it is open.
export function toggleWorking(button) {
    const open = button.getAttribute('aria-expanded') !== 'true';
    button.setAttribute('aria-expanded', open ? 'true' : 'false');
    const row = document.getElementById(button.getAttribute('aria-controls'));
    row.hidden = !open;
    return { key: row.id.replace(/^working-/, ''), open };
}
