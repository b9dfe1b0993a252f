// The results of one analysis, from its --json report: the critical pair and
// its thrust (the wall as described), the design cases side by side with
// their thrust and checks, the slab shear checks of each case, the stem and
// slabs in bending and shear in each case, the shear correction factors, and
// the warnings. Every figure is printed as the text report prints it
// (figures.js), with the report's whole number in its tooltip; a check
// without a number (null in the report) says why, never shows a number, and a
// section beyond its slab says there is none.

import { degreesSingle, fixed, fixedSingle } from './figures.js';
import { caseName, cell, VERDICT_WORDS, verdictBadge } from './result-cells.js';

const NO_SECTION = 'no check section';

// A table cell's content: text, an element, or {node or text, span, className}.
function fillCell(td, value) {
    if (value instanceof Node) {
        td.append(value);
    } else if (value !== null && typeof value === 'object') {
        fillCell(td, value.content);
        if (value.span) td.colSpan = value.span;
        if (value.className) td.className = value.className;
    } else {
        td.textContent = value;
    }
    return td;
}

// headings: strings or elements; rows: arrays whose first item heads the row.
function table(caption, headings, rows, className = '') {
    const t = document.createElement('table');
    if (className) t.className = className;
    t.append(caption instanceof Node ? fillCell(document.createElement('caption'), caption) : cell('caption', caption));
    const head = document.createElement('tr');
    for (const heading of headings) {
        const th = fillCell(document.createElement('th'), heading);
        th.scope = 'col';
        head.append(th);
    }
    t.createTHead().append(head);
    const body = t.createTBody();
    for (const row of rows) {
        const tr = document.createElement('tr');
        row.forEach((value, k) => {
            if (k === 0) {
                const th = fillCell(document.createElement('th'), value);
                th.scope = 'row';
                tr.append(th);
            } else {
                tr.append(fillCell(document.createElement('td'), value));
            }
        });
        body.append(tr);
    }
    // A narrow screen scrolls a wide table sideways instead of the page.
    const scroller = document.createElement('div');
    scroller.className = 'table-scroll';
    scroller.append(t);
    return scroller;
}

// A figure with the report's whole number in its tooltip.
function exact(text, value) {
    const node = cell('span', text);
    if (typeof value === 'number') node.title = String(value);
    return node;
}
const exactNote = (text, note) => {
    const node = cell('span', text);
    if (note) node.title = note;
    return node;
};
const real = (value, decimals) => exact(fixed(value, decimals), value);
const single = (value, decimals) => exact(fixedSingle(value, decimals), value);

function criticalPair(report) {
    const { critical } = report;
    const p = critical.pressure;
    return table('Critical pair of trial wedges (largest horizontal thrust), the wall as described',
        ['Quantity', 'Value', 'Unit'], [
            ['Outer slip angle ωo', degreesSingle(critical.outerWedge.Angle, 2), '°'],
            ['Inner slip angle ωi', degreesSingle(critical.innerWedge.Angle, 2), '°'],
            ['Horizontal thrust PH', single(p.HorizontalThrust, 2), 'kN/m'],
            ['Vertical thrust PV', single(p.VerticalThrust, 2), 'kN/m'],
            ['Resultant thrust R', single(p.ResultantThrust, 2), 'kN/m'],
            ['Thrust angle ψ', exact(degreesSingle(p.ThrustAngle, 2), p.ThrustAngle), '°'],
            ['Stem thrust of ωi', single(critical.innerWedgeInfo.StemThrust, 2), 'kN/m'],
        ]);
}

// One check in a case's column: the value, what it must be, the verdict,
// and the analysis's remark (why there is no value, which load set governs).
function checkCell(check, decimals, relation) {
    const box = document.createElement('div');
    box.className = 'check';
    if (check.value !== null) box.append(real(check.value, decimals), ' ');
    box.append(verdictBadge(check.verdict));
    box.append(cell('div', `required ${relation} ${fixed(check.limit, decimals)}`, 'limit'));
    if (check.remark) box.append(cell('div', check.remark, 'remark'));
    return box;
}

function slabCell(slab) {
    if (!slab.onSlab) return { content: exactNote(NO_SECTION, slab.check.remark), className: 'no-section' };
    return checkCell(slab.check, 3, '≤');
}

// The members of a case in one cell: the nearest a section comes to its
// limit, and the verdict of them all (the table below has each section).
function membersCell(stability) {
    const box = document.createElement('div');
    box.className = 'check';
    if (stability.largestStressRatio !== null) box.append(real(stability.largestStressRatio, 3), ' ');
    box.append(verdictBadge(stability.membersVerdict));
    return box;
}

// The thrust's parts, each at its height above the footing underside.
function thrustParts(stability) {
    const list = document.createElement('ul');
    list.className = 'parts';
    for (const part of stability.thrustParts) {
        const item = document.createElement('li');
        item.append(`${part.name} `, real(part.force, 2), ' at ', real(part.height, 3), ' m');
        list.append(item);
    }
    return list;
}

// Every case in a column of its own: what the case puts on the wall, its
// own critical pair and thrust, each check, and its verdict. Without a
// Stability object the cases still show their thrust.
function designCases(report) {
    const cases = report.cases;
    const each = (make) => cases.map(make);
    const headings = ['', ...cases.map((c) => {
        const head = document.createElement('span');
        head.append(cell('span', caseName(c), 'case-name'));
        if (c.asDescribed) head.append(cell('span', 'the wall as described', 'as-described'));
        return head;
    })];
    const rows = [
        ['kh', ...each((c) => single(c.seismicCoefficient, 3))],
        ['Surcharge q (kN/m²)', ...each((c) => single(c.surcharge, 2))],
        ['Critical pair ωo / ωi', ...each((c) =>
            `${degreesSingle(c.critical.outerAngle, 0)}° / ${degreesSingle(c.critical.innerAngle, 0)}°`)],
        ['PH (kN/m)', ...each((c) => single(c.critical.pressure.HorizontalThrust, 2))],
        ['PV (kN/m)', ...each((c) => single(c.critical.pressure.VerticalThrust, 2))],
        ['R (kN/m)', ...each((c) => single(c.critical.pressure.ResultantThrust, 2))],
        ['ψ (°)', ...each((c) => exact(degreesSingle(c.critical.pressure.ThrustAngle, 2), c.critical.pressure.ThrustAngle))],
    ];
    const checked = cases.every((c) => c.stability);
    if (checked) {
        rows.push(
            ['PH in parts (kN/m at m)', ...each((c) => thrustParts(c.stability))],
            ['Height of PH (m)', ...each((c) => real(c.stability.thrustHeight, 3))],
            ['Eccentricity |e| (m), overturning', ...each((c) => checkCell(c.stability.overturning, 3, '≤'))],
            ['Sliding Fs', ...each((c) => checkCell(c.stability.sliding, 3, '≥'))],
            ['Bearing q1 (kN/m²)', ...each((c) => checkCell(c.stability.bearing, 1, '≤'))],
        );
        if (cases.every((c) => c.stability.slabShear !== null)) {
            for (const [k, name] of [[0, 'Toe slab τ (N/mm²)'], [1, 'Heel slab τ (N/mm²)']]) {
                rows.push([name, ...each((c) => slabCell(c.stability.slabShear[k]))]);
            }
        }
        if (cases.every((c) => c.stability.members !== null)) {
            rows.push(['Members: largest σ/σa, τ/τa', ...each((c) => membersCell(c.stability))]);
        }
        rows.push(['Verdict', ...each((c) => verdictBadge(c.stability.verdict))]);
    }
    const caption = document.createElement('span');
    caption.append('Design cases, each with its own critical pair');
    if (checked) caption.append(': the wall ', verdictBadge(report.verdict), ' (the worse of its cases)');
    return table(caption, headings, rows, 'cases');
}

// The slab checks of every case, with the forces behind τ. The report has
// none (null) when the description gives no allowable shear stress.
function slabShear(report) {
    const rows = [];
    for (const c of report.cases) {
        for (const slab of c.stability.slabShear) {
            const name = `${slab.member}, ${caseName(c)}`;
            if (!slab.onSlab) {
                rows.push([name, real(slab.sectionFromToe, 3), { content: exactNote(NO_SECTION, slab.check.remark), span: 3, className: 'no-section' },
                    verdictBadge(slab.check.verdict)]);
                continue;
            }
            const shear = slab.check.value === null ? { content: slab.check.remark, span: 2 } : null;
            rows.push([name, real(slab.sectionFromToe, 3),
                ...(shear ? [shear] : [real(slab.shear, 2), real(slab.check.value, 4)]),
                real(slab.check.limit, 4), verdictBadge(slab.check.verdict)]);
        }
    }
    return table('Shear of the footing slabs at their checked sections',
        ['Slab, case', 'Section from toe (m)', 'Shear S (kN/m)', 'τ (N/mm²)', 'Allowed (N/mm²)', 'Verdict'], rows);
}

const MEMBER_CHECKS = [['concrete', 'σc'], ['steel', 'σs'], ['shearCheck', 'τ']];

// A stress against its allowable: the figure, the verdict, the limit below;
// a check not made shows the figure it has, if any, and says so.
function memberCheckCell(check, value) {
    const box = document.createElement('div');
    box.className = 'check';
    if (check === null || check.value === null) {
        box.append(value === null ? '—' : real(value, 3), cell('div', 'not checked', 'limit'));
        return box;
    }
    box.append(real(check.value, 3), ' ', verdictBadge(check.verdict), cell('div', `≤ ${fixed(check.limit, 3)}`, 'limit'));
    return box;
}

function memberVerdict(section) {
    const box = document.createElement('div');
    box.className = 'check';
    box.append(verdictBadge(section.verdict));
    // The stem base's shear not checked (no τa) says why, as the report does.
    const shear = section.shearCheck;
    if (shear !== null && shear.value === null && shear.remark) box.append(cell('div', shear.remark, 'remark'));
    if (section.remark) box.append(cell('div', section.remark, 'remark'));
    return box;
}

// The stem, toe and heel in bending and shear, a table for each case: each
// section's forces and bars, each stress against its allowable (raised by the
// seismic factor in the seismic case) with its verdict, and how far the
// section is from its limit (Mr, As,req). A section the analysis does not
// check (its tension on the face without bars) shows the analysis's remark.
function memberSections(designCase) {
    const { stability } = designCase;
    const rows = stability.members.map((m) => [`${m.member}, ${m.section}`,
        real(m.member === 'stem' ? m.depthBelowTop : m.sectionFromToe, 3), real(m.moment, 2), real(m.shear, 2),
        real(m.effectiveDepth, 1), real(m.steelArea, 1),
        memberCheckCell(m.concrete, m.concreteStress), memberCheckCell(m.steel, m.steelStress),
        memberCheckCell(m.shearCheck, m.shearStress),
        real(m.resistingMoment, 2), real(m.requiredSteelArea, 1), memberVerdict(m)]);
    const factor = designCase.case === 'seismic' ? `, allowables × ${fixed(stability.stressFactor, 3)}` : '';
    const scroller = table(`Members in bending and shear, ${caseName(designCase)} case${factor}`,
        ['Section', 'At (m)', 'M (kN·m/m)', 'S (kN/m)', 'd (mm)', 'As (mm²)', 'σc (N/mm²)', 'σs (N/mm²)',
            'τ (N/mm²)', 'Mr (kN·m/m)', 'As,req (mm²)', 'Verdict'], rows, 'member-sections');
    scroller.firstChild.dataset.case = designCase.case;
    return scroller;
}

// What the members' table heads mean, once under the tables.
const MEMBERS_KEY = 'Allowable stresses on a cracked elastic section one metre wide, bars on its tension face only. '
    + 'At: the stem\'s depth below the wall top, the slabs\' stem face from the toe end. '
    + 'M > 0 puts the face with the bars in tension; Mr is the resisting moment, As,req the steel M needs.';

// Without the allowables the analysis leaves the members unchecked; the
// page says how to switch the checks on, as the text report does.
const MEMBERS_OFF = 'Members in bending and shear not checked: give ConcreteAllowableStress (σca) and '
    + 'SteelAllowableStress (σsa), N/mm², in Stability to check the stem, the toe slab and the heel slab.';

function shearFactors(report) {
    return table('Shear-stress correction factors', ['Member', 'Ce', 'Cpt', 'Fixed', 'Cdc', 'd (mm)'],
        report.members.map((m) => (m.withinSlab
            ? [m.member, single(m.Ce, 4), single(m.Cpt, 4), single(m.FixedFactor, 1), single(m.Cdc, 4),
                single(m.effectiveDepth, 1)]
            : [m.member, { content: `${NO_SECTION}: T0/2 from the stem lies beyond the slab's end`, span: 5,
                className: 'no-section' }])));
}

function notices(report) {
    const list = document.createElement('ul');
    list.className = 'notices';
    for (const w of report.warnings) {
        const item = cell('li', w.message, 'warning');
        item.dataset.code = w.code;
        list.append(item);
    }
    for (const n of report.notes) list.append(cell('li', typeof n === 'string' ? n : n.message, 'note'));
    return list;
}

// The report's results as elements, for the page to put in place.
export function resultParts(report) {
    const parts = [];
    if (report.critical !== null) parts.push(criticalPair(report));
    parts.push(designCases(report));
    if (report.cases.every((c) => c.stability && c.stability.slabShear !== null)) parts.push(slabShear(report));
    if (report.cases.every((c) => c.stability)) {
        if (report.cases.every((c) => c.stability.members !== null)) {
            parts.push(...report.cases.map(memberSections), cell('p', MEMBERS_KEY, 'member-sections-key'));
        } else {
            parts.push(cell('p', MEMBERS_OFF, 'member-checks-off'));
        }
    }
    parts.push(shearFactors(report));
    if (report.warnings.length + report.notes.length > 0) {
        parts.push(cell('h3', 'Warnings and notes'), notices(report));
    }
    return parts;
}

// The stability checks as the status line names them; the overturning check
// is one of the resultant's eccentricity, and is called so.
const CHECKS = [
    ['overturning', 'eccentricity |e|', 3, '≤'], ['sliding', 'sliding Fs', 3, '≥'], ['bearing', 'bearing q1', 1, '≤'],
];

// What fails in a case, with the figures: "sliding Fs 1.159, required ≥ 1.200".
function failures(stability) {
    const failed = [];
    for (const [key, words, decimals, relation] of CHECKS) {
        const check = stability[key];
        if (check.verdict !== 'fail') continue;
        failed.push(check.value === null ? `${words.split(' ')[0]} (${check.remark})`
            : `${words} ${fixed(check.value, decimals)}, required ${relation} ${fixed(check.limit, decimals)}`);
    }
    for (const slab of stability.slabShear ?? []) {
        if (slab.check.verdict !== 'fail') continue;
        failed.push(slab.check.value === null ? `${slab.member} shear (${slab.check.remark})`
            : `${slab.member} shear τ ${fixed(slab.check.value, 3)}, required ≤ ${fixed(slab.check.limit, 3)}`);
    }
    for (const m of stability.members ?? []) {
        for (const [key, symbol] of MEMBER_CHECKS) {
            const check = m[key];
            if (check?.verdict !== 'fail') continue;
            failed.push(`${m.member} (${m.section}) ${symbol} ${fixed(check.value, 3)}, required ≤ ${fixed(check.limit, 3)}`);
        }
    }
    return failed;
}

// One line for the status bar: the wall's verdict, the worse of its cases,
// and what fails in which case; then the thrust of each case.
export function resultSummary(report) {
    const cases = report.cases;
    const several = cases.length > 1;
    const thrust = (c) => `PH ${fixedSingle(c.critical.pressure.HorizontalThrust, 2)} kN/m${several ? ` ${caseName(c)}` : ''}`;
    const thrusts = report.critical === null ? 'no critical pair' : cases.map(thrust).join(', ');
    let verdict;
    if (!cases.every((c) => c.stability)) {
        verdict = 'stability not checked';
    } else if (report.verdict === 'fail') {
        verdict = 'the wall FAILS: ' + cases.filter((c) => c.stability.verdict === 'fail')
            .map((c) => `${caseName(c)} case: ${failures(c.stability).join('; ')}`).join('; ');
    } else {
        verdict = `the wall ${VERDICT_WORDS[report.verdict] ?? report.verdict}${several ? ' in both cases' : ''}`;
    }
    const warnings = report.warnings.length ? `, ${report.warnings.length} warning(s)` : '';
    return `${verdict}; ${thrusts}${warnings}`;
}
