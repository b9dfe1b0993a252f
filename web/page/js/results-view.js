// The results of one analysis, from its --json report: the critical pair and
// its thrust, the stability checks, the slab shear checks, the shear
// correction factors, and the warnings. Every figure is the report's own
// number as the report writes it (the shortest decimal that reads back as
// the value); only angles are turned into degrees and the stability checks'
// double-precision results shown to five digits, for reading. A check
// without a number (null in the report) shows a dash, never a number.

const degrees = (radians) => (radians * 180) / Math.PI;
const angleText = (radians) => `${degrees(radians).toFixed(2)}°`;
const VERDICT_WORDS = { pass: 'OK', fail: 'FAILS', 'not checked': 'not checked' };

function cell(tag, text, className) {
    const node = document.createElement(tag);
    node.textContent = text;
    if (className) node.className = className;
    return node;
}

function table(caption, headings, rows) {
    const t = document.createElement('table');
    t.append(cell('caption', caption));
    const head = document.createElement('tr');
    for (const heading of headings) {
        const th = cell('th', heading);
        th.scope = 'col';
        head.append(th);
    }
    t.createTHead().append(head);
    const body = t.createTBody();
    for (const row of rows) {
        const tr = document.createElement('tr');
        row.forEach((value, k) => {
            if (k === 0) {
                const th = cell('th', value);
                th.scope = 'row';
                tr.append(th);
            } else if (value instanceof Node) {
                const td = document.createElement('td');
                td.append(value);
                tr.append(td);
            } else {
                tr.append(cell('td', value));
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

// A number of the report, or a dash where the report has none.
const figure = (value) => (value === null || value === undefined ? '—' : String(value));

// A result of the stability checks, computed in double precision, to five
// significant digits for reading; the whole number stays in its tooltip and
// in the saved results.
function checkFigure(value) {
    if (typeof value !== 'number') return figure(value);
    const node = document.createElement('span');
    node.textContent = String(Number(value.toPrecision(5)));
    node.title = String(value);
    return node;
}

function verdictBadge(verdict) {
    return cell('span', VERDICT_WORDS[verdict] ?? verdict, `verdict verdict-${verdict.replace(/ /g, '-')}`);
}

function criticalPair(report) {
    const { critical } = report;
    const p = critical.pressure;
    return table('Critical pair of trial wedges (largest horizontal thrust)', ['Quantity', 'Value', 'Unit'], [
        ['Outer slip angle ωo', angleText(critical.outerWedge.Angle), ''],
        ['Inner slip angle ωi', angleText(critical.innerWedge.Angle), ''],
        ['Horizontal thrust PH', figure(p.HorizontalThrust), 'kN/m'],
        ['Vertical thrust PV', figure(p.VerticalThrust), 'kN/m'],
        ['Resultant thrust R', figure(p.ResultantThrust), 'kN/m'],
        ['Thrust angle ψ', angleText(p.ThrustAngle), ''],
        ['Stem thrust of ωi', figure(critical.innerWedgeInfo.StemThrust), 'kN/m'],
    ]);
}

function stabilityChecks(stability) {
    const rows = [
        ['Overturning: |e| ≤ limit (m)', stability.overturning],
        ['Sliding: Fs ≥ limit', stability.sliding],
        ['Bearing: q1 ≤ qa (kN/m²)', stability.bearing],
    ].map(([name, check]) => [name, checkFigure(check.value), checkFigure(check.limit),
        verdictBadge(check.verdict)]);
    const caption = `Stability (${stability.seismic ? 'seismic' : 'ordinary'} case): ${VERDICT_WORDS[stability.verdict]}`;
    return table(caption, ['Check', 'Value', 'Limit', 'Verdict'], rows);
}

// The report has no slab checks (null) when the description gives no
// allowable shear stress: then there is no table.
function slabShear(stability) {
    return table('Shear of the footing slabs at their checked sections',
        ['Slab', 'Section from toe (m)', 'Shear S (kN/m)', 'τ (N/mm²)', 'τa (N/mm²)', 'Verdict'],
        stability.slabShear.map((slab) => [slab.member, checkFigure(slab.sectionFromToe),
            checkFigure(slab.shear), checkFigure(slab.check.value), checkFigure(slab.check.limit),
            verdictBadge(slab.check.verdict)]));
}

function shearFactors(report) {
    return table('Shear-stress correction factors', ['Member', 'Ce', 'Cpt', 'Fixed', 'Cdc', 'd (mm)'],
        report.members.map((m) => [m.member, figure(m.Ce), figure(m.Cpt), figure(m.FixedFactor), figure(m.Cdc),
            figure(m.effectiveDepth)]));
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
    if (report.stability) {
        parts.push(stabilityChecks(report.stability));
        if (report.stability.slabShear !== null) parts.push(slabShear(report.stability));
    }
    parts.push(shearFactors(report));
    if (report.warnings.length + report.notes.length > 0) {
        parts.push(cell('h3', 'Warnings and notes'), notices(report));
    }
    return parts;
}

// One line for the status bar: PH and the overall verdict.
export function resultSummary(report) {
    const thrust = report.critical ? `PH ${report.critical.pressure.HorizontalThrust} kN/m` : 'no critical pair';
    const verdict = report.stability ? `, stability ${VERDICT_WORDS[report.stability.verdict]}` : '';
    const warnings = report.warnings.length ? `, ${report.warnings.length} warning(s)` : '';
    return thrust + verdict + warnings;
}
