// The Size action: the least section on a grid of the dimensions ticked
// that passes every check of every case, found by the analysis's own sizing
// (the search morvel-wall --size makes) in a worker of its own, so that the
// search, hundreds of analyses, never holds up typing. Cancel ends that
// worker; an answer for a wall no longer in the form is never shown as its
// result. The panel shows what the module returns, and Apply hands the
// sized description back to the page as one edit.

import { fixed } from './figures.js';
import { cell } from './result-cells.js';

// The dimensions the sizing can vary (the names morvel-wall --vary takes),
// the first two ticked as the sizing's own default is.
const DIMENSIONS = [
    ['ToeLength', 'toe length', true],
    ['HeelLength', 'heel length', true],
    ['StemBaseThickness', 'stem base thickness', false],
    ['FootingThickness', 'footing thickness', false],
    ['StemBarPitch', 'stem bar pitch', false],
    ['ToeBarPitch', 'toe bar pitch', false],
    ['HeelBarPitch', 'heel bar pitch', false],
];
const OBJECTIVES = [
    ['concrete-area', 'least concrete area'],
    ['footing-width', 'least footing width'],
];

function element(tag, props = {}, ...children) {
    const node = Object.assign(document.createElement(tag), props);
    node.append(...children);
    return node;
}

// What holds a dimension where it is, in the words of morvel-wall --size:
// the verdict of the wall one step smaller (a pitch: one step larger).
function holdingIt(d) {
    const pitch = d.unit === 'mm';
    if (d.atBound) return pitch ? 'its upper bound' : 'its lower bound';
    const at = `${d.neighbour} ${d.unit}: `;
    if (d.neighbourInvalid) return `${at}no valid wall (${d.neighbourInvalid})`;
    if (d.governing.length === 0) return `${at}passes too (the search kept the other dimensions)`;
    return `${at}${d.governing.join('; ')} ${d.governing.length > 1 ? 'fail' : 'fails'}`;
}

// The sizing's result: whether it passes (or what the best found fails),
// the objective, and each varied dimension with what holds it.
export function sizingResult(sizing) {
    const verdict = sizing.passes
        ? element('p', { className: 'sizing-verdict verdict-pass' }, 'Result: passes every check in every case')
        : element('p', { className: 'sizing-verdict verdict-fail' },
            `Result: FAILS: no wall on the grid passes; the best found fails ${sizing.failing.join('; ')}`);
    const { objective } = sizing;
    const objectiveLine = element('p', { className: 'sizing-objective' },
        `${objective.name === 'footing-width' ? 'Footing width B' : 'Concrete area'}: `
        + `${fixed(objective.value, 3)} ${objective.unit} (${sizing.trials} walls analysed)`);
    const head = element('tr', {}, ...['Dimension', 'Sized', 'Holding it: one step smaller (a pitch: larger)']
        .map((text) => element('th', { scope: 'col' }, text)));
    const rows = sizing.dimensions.map((d) => element('tr', {},
        element('th', { scope: 'row' }, d.name),
        cell('td', `${d.value} ${d.unit}`, 'sized-value'),
        cell('td', holdingIt(d), 'holding')));
    const table = element('table', { className: 'sizing-dimensions' },
        element('thead', {}, head), element('tbody', {}, ...rows));
    return [verdict, objectiveLine, element('div', { className: 'table-scroll' }, table)];
}

export class SizingPanel {
    // wallText(): the description text of the wall in the form;
    // onApply(text): puts the sized description into the form, true when it did.
    constructor(container, wallText, onApply) {
        this.container = container;
        this.wallText = wallText;
        this.onApply = onApply;
        this.worker = null;
        this.asked = 0;
        this.sizedText = null;   // the wall the request or the result is of
        this.answer = null;      // the module's {ok, sizing} of it
        this.#build();
    }

    static available() {
        return typeof Worker !== 'undefined';
    }

    #build() {
        this.ticks = DIMENSIONS.map(([name, words, ticked]) => element('input',
            { type: 'checkbox', name: `vary-${name}`, value: name, checked: ticked, title: words }));
        const vary = element('fieldset', { className: 'sizing-vary' }, element('legend', {}, 'Vary'),
            ...this.ticks.map((tick) => element('label', {}, tick, ` ${tick.value}`)));
        this.objective = element('select', { name: 'sizing-objective' },
            ...OBJECTIVES.map(([value, words]) => element('option', { value }, words)));
        this.runButton = element('button', { type: 'button', id: 'sizing-run' }, 'Size');
        this.cancelButton = element('button', { type: 'button', id: 'sizing-cancel', hidden: true }, 'Cancel');
        this.applyButton = element('button', { type: 'button', id: 'sizing-apply', disabled: true }, 'Apply');
        const close = element('button', { type: 'button', id: 'sizing-close', className: 'small' }, 'Close');
        this.note = element('p', { className: 'sizing-note', id: 'sizing-note', role: 'status' });
        this.result = element('div', { className: 'sizing-result', id: 'sizing-result' });
        this.container.replaceChildren(
            element('div', { className: 'sizing-bar' },
                element('h2', { id: 'sizing-title' }, 'Size the wall'), close),
            element('div', { className: 'sizing-controls' }, vary,
                element('label', { className: 'sizing-objective-choice' }, 'Objective ', this.objective),
                this.runButton, this.cancelButton, this.applyButton),
            this.note, this.result);
        this.runButton.addEventListener('click', () => this.size());
        this.cancelButton.addEventListener('click', () => this.cancel());
        this.applyButton.addEventListener('click', () => this.#apply());
        close.addEventListener('click', () => {
            this.cancel();
            this.container.hidden = true;
        });
        this.#setState('idle', 'Tick the dimensions to vary, then Size.');
    }

    // The request morvel.size takes: the --vary values and the objective.
    request() {
        const names = this.ticks.filter((tick) => tick.checked).map((tick) => tick.value);
        return [...names, `objective=${this.objective.value}`];
    }

    open() {
        this.container.hidden = false;
        this.size();
        this.runButton.focus();
    }

    // Sizes the wall in the form; an earlier request is forgotten.
    size() {
        if (!this.ticks.some((tick) => tick.checked)) {
            this.#setState('idle', 'Tick at least one dimension to vary.');
            return;
        }
        if (this.worker === null) {
            try {
                this.worker = new Worker(new URL('./analysis-worker.js', import.meta.url), { type: 'module' });
            } catch (error) {
                this.#setState('failed', `The sizing could not start: ${error.message}`);
                return;
            }
            this.worker.addEventListener('message', (event) => this.#answered(event.data));
            this.worker.addEventListener('error', (event) => {
                this.#endWorker();
                this.#setState('failed', `The sizing stopped: ${event.message ?? 'the worker failed'}`);
            });
        }
        this.asked += 1;
        this.sizedText = this.wallText();
        this.answer = null;
        this.result.replaceChildren();
        this.worker.postMessage({ id: this.asked, kind: 'size', text: this.sizedText, request: this.request() });
        this.#setState('sizing', 'sizing…');
    }

    // Ends the search under way: its worker is ended, so the page's core is
    // free at once, and a new one starts with the next request.
    cancel() {
        if (this.container.dataset.state !== 'sizing') return;
        this.#endWorker();
        this.#setState('idle', 'Sizing cancelled.');
    }

    #endWorker() {
        this.worker?.terminate();
        this.worker = null;
        this.asked += 1;
    }

    // The wall in the form changed (an edit, an undo, a wall opened): a result
    // shown is no longer of it, and an answer on its way will not be shown.
    wallChanged() {
        const state = this.container.dataset.state;
        if ((state === 'done' || state === 'applied') && this.wallText() !== this.sizedText) {
            this.#setState('stale', 'The wall in the form has changed since it was sized: Size again.');
        }
    }

    #answered({ id, result, failure }) {
        if (id !== this.asked) return;
        if (failure !== undefined) {
            // A module that trapped is not asked again: the next request
            // starts a fresh worker.
            this.#endWorker();
            this.#setState('failed', `The sizing failed: ${failure}`);
        } else if (this.wallText() !== this.sizedText) {
            this.#setState('stale', 'The wall in the form changed while it was being sized: Size again.');
        } else if (!result.ok) {
            this.#setState('failed', `The wall cannot be sized: ${result.error}`);
        } else {
            let shown;
            try {
                shown = sizingResult(result.sizing);
            } catch (error) {
                this.#setState('failed', `The sizing could not be shown: ${error.message}`);
                return;
            }
            this.answer = result;
            this.result.replaceChildren(...shown);
            this.#setState('done', result.sizing.passes
                ? 'Apply puts the sized values into the form (Undo brings the wall back).'
                : 'Apply puts the best wall found into the form (Undo brings the wall back).');
        }
    }

    #apply() {
        if (this.container.dataset.state !== 'done' || this.wallText() !== this.sizedText) return;
        if (!this.onApply(this.answer.sizing.description)) return;
        this.sizedText = this.wallText();
        this.#setState('applied', 'Applied: the form holds the sized wall.');
    }

    // state: idle, sizing, done, stale, applied or failed (the tests wait on it).
    #setState(state, note) {
        this.container.dataset.state = state;
        this.container.classList.toggle('stale', state === 'stale');
        this.note.textContent = note;
        this.runButton.hidden = state === 'sizing';
        this.cancelButton.hidden = state !== 'sizing';
        this.applyButton.disabled = state !== 'done';
    }
}
