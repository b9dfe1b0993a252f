// The largest horizontal thrust against the inner trial angle: for each inner
// wedge the scan tried, the largest PH over the outer wedges (the inner scan
// of the --json report), the critical pair marked. Inner wedges with no pair
// that is a result have no point: they are not results and are not drawn.

import { fixedSingle, fixedText } from './figures.js';

const SVG = 'http://www.w3.org/2000/svg';
const WIDTH = 520;
const HEIGHT = 260;
const MARGIN = { left: 64, right: 16, top: 28, bottom: 44 };

function node(tag, attributes = {}, text = null) {
    const n = document.createElementNS(SVG, tag);
    for (const [key, value] of Object.entries(attributes)) n.setAttribute(key, String(value));
    if (text !== null) n.textContent = text;
    return n;
}

// As the report turns its single-precision angles into degrees.
const degrees = (radians) => Math.fround(radians) * (180 / Math.PI);

// A step of 1, 2 or 5 times a power of ten giving about `count` intervals.
function niceStep(span, count) {
    const raw = span / count;
    const power = 10 ** Math.floor(Math.log10(raw));
    return [1, 2, 5, 10].map((m) => m * power).find((step) => raw <= step);
}

export function thrustPoints(report) {
    const points = [];
    for (const row of report.innerScan) {
        if (row.bestHorizontalThrust === null) continue;
        const inner = report.innerWedges[row.inner];
        points.push({
            inner: degrees(inner.Angle),
            outer: degrees(report.outerWedges[row.bestOuter].Angle),
            thrust: row.bestHorizontalThrust,
            critical: report.critical !== null && row.inner === report.critical.innerIndex,
        });
    }
    return points;
}

export function drawThrustPlot(svg, report) {
    svg.replaceChildren();
    svg.setAttribute('viewBox', `0 0 ${WIDTH} ${HEIGHT}`);
    const points = thrustPoints(report);
    svg.append(node('title', {}, 'Largest horizontal thrust PH against the inner trial angle ωi'));
    if (points.length === 0) {
        svg.append(node('text', { x: WIDTH / 2, y: HEIGHT / 2, 'text-anchor': 'middle' }, 'No pair of trial wedges is a result'));
        return;
    }
    let x0 = Math.min(...points.map((p) => p.inner));
    let x1 = Math.max(...points.map((p) => p.inner));
    let y0 = Math.min(...points.map((p) => p.thrust));
    let y1 = Math.max(...points.map((p) => p.thrust));
    if (!(x1 > x0)) x1 = x0 + 1;
    if (!(y1 > y0)) y1 = y0 + 1;
    const xStep = niceStep(x1 - x0, 6);
    const yStep = niceStep(y1 - y0, 5);
    x0 = Math.floor(x0 / xStep) * xStep;
    x1 = Math.ceil(x1 / xStep) * xStep;
    y0 = Math.floor(y0 / yStep) * yStep;
    y1 = Math.ceil(y1 / yStep) * yStep;
    const px = (x) => MARGIN.left + ((x - x0) / (x1 - x0)) * (WIDTH - MARGIN.left - MARGIN.right);
    const py = (y) => HEIGHT - MARGIN.bottom - ((y - y0) / (y1 - y0)) * (HEIGHT - MARGIN.top - MARGIN.bottom);

    const axes = node('g', { class: 'axes' });
    for (let x = x0; x <= x1 + xStep / 2; x += xStep) {
        axes.append(node('line', { x1: px(x), x2: px(x), y1: py(y0), y2: py(y1), class: 'grid' }));
        axes.append(node('text', { x: px(x), y: py(y0) + 16, 'text-anchor': 'middle' }, `${+x.toFixed(6)}°`));
    }
    for (let y = y0; y <= y1 + yStep / 2; y += yStep) {
        axes.append(node('line', { x1: px(x0), x2: px(x1), y1: py(y), y2: py(y), class: 'grid' }));
        axes.append(node('text', { x: px(x0) - 6, y: py(y) + 4, 'text-anchor': 'end' }, `${+y.toFixed(6)}`));
    }
    axes.append(node('text', { x: (px(x0) + px(x1)) / 2, y: HEIGHT - 6, 'text-anchor': 'middle' }, 'inner trial angle ωi'));
    axes.append(node('text', { x: 14, y: (py(y0) + py(y1)) / 2, 'text-anchor': 'middle',
        transform: `rotate(-90 14 ${(py(y0) + py(y1)) / 2})` }, 'largest PH (kN/m)'));
    svg.append(axes);

    const path = points.map((p, k) => `${k === 0 ? 'M' : 'L'}${px(p.inner).toFixed(1)},${py(p.thrust).toFixed(1)}`).join(' ');
    svg.append(node('path', { d: path, class: 'curve' }));
    for (const p of points) {
        const dot = node('circle', { cx: px(p.inner), cy: py(p.thrust), r: p.critical ? 5 : 2.5,
            class: p.critical ? 'critical' : 'point' });
        dot.append(node('title', {}, `ωi ${fixedText(p.inner, 2)}°: PH ${fixedSingle(p.thrust, 2)} kN/m at ωo ${fixedText(p.outer, 2)}°`));
        svg.append(dot);
    }
    const critical = points.find((p) => p.critical);
    if (critical) {
        svg.append(node('text', { x: px(critical.inner), y: py(critical.thrust) - 10, 'text-anchor': 'middle',
            class: 'critical-label' }, `PH ${fixedSingle(critical.thrust, 2)} at ωi ${fixedText(critical.inner, 1)}°`));
    }
}
