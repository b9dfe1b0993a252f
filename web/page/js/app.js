// The wall designer: the form, the analysis on every edit, the results, the
// drawing, undo and redo, and the wall's ways in and out (examples, files,
// links, print).

import { loadMorvelModule, tooLargeMessage } from './morvel-module.js';
import { WallForm } from './wall-form.js';
import { WallDescription, descriptionLink, descriptionTextFromLink } from './wall-description.js';
import { resultParts, resultSummary } from './results-view.js';
import { drawThrustPlot } from './thrust-plot.js';
import { checkOverview, toggleWorking } from './check-working.js';
import { EditHistory } from './wall-history.js';
import { WhatItTakes } from './what-it-takes.js';
import { SizingPanel } from './sizing-panel.js';
import { TYPING_PAUSE_MS, SectionDrawing } from './section-drawing.js';
import { patchChildren, patchElement } from './dom-patch.js';

const EXAMPLES = {
    ordinary: 'examples/cantilever-wall.json',
    seismic: 'examples/cantilever-wall-seismic.json',
};

// A field as the analysis's messages name it: "WallHeight", "BarTable[2]" or
// "Stability.BaseFriction". The message goes to the field just edited when it
// names it (a rule joining fields names them all), else to the first named.
const NAMED_FIELD = /"([A-Za-z$][A-Za-z0-9]*(?:\.[A-Za-z][A-Za-z0-9]*)?)(?:\[\d+\])?"/g;

const $ = (id) => document.getElementById(id);
// An edit is committed (an entry of the history, the wall in the address
// bar) once typing pauses: browsers throttle history updates made on every
// keystroke, and each costs more than the analysis itself.
const COMMIT_DELAY_MS = 300;
// The status is announced to a screen reader once an edit has settled, not
// on every keystroke.
const ANNOUNCE_DELAY_MS = 800;

// What the stale note says the greyed results are.
const STALE_NOTES = {
    refused: 'These results are of the last wall the analysis accepted, not of the wall in the form.',
    failed: 'These results are of an earlier wall: those of the wall in the form could not be shown.',
};

// The first path whose value differs between two descriptions, or null when
// they hold the same members with the same JSON text (in any order).
function firstDifference(a, b) {
    const left = new Map(a.entries());
    const right = new Map(b.entries());
    for (const [path, json] of left) if (right.get(path) !== json) return path;
    for (const path of right.keys()) if (!left.has(path)) return path;
    return null;
}

function download(name, type, text) {
    const url = URL.createObjectURL(new Blob([text], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    // The browser reads the blob only once the download has started, which on
    // a busy machine can come well after the click returns; a URL revoked
    // before that gives no download at all. So it is released a minute later.
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

// A file name for the wall: its title in lower case with dashes ("wall"
// when the title is not a string).
function fileStem(description) {
    const title = description.members.get('Title');
    const text = typeof title === 'string' && title.startsWith('"') ? JSON.parse(title) : 'wall';
    return text.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '') || 'wall';
}

class WallDesigner {
    constructor(morvel) {
        this.morvel = morvel;
        this.report = null;       // the last accepted wall's report (parsed)
        this.reportJson = null;   // and its text, as morvel-wall --json prints it
        this.lastRecomputeMs = 0;
        this.commitTimer = null;
        this.announceTimer = null;
        this.frame = null;        // the animation frame a recompute waits for
        this.linkIsCurrent = false;   // the address bar carries the form's wall
        this.readyAt = null;      // ms from navigation to the first results
        this.openedText = null;   // the wall as last opened, to tell an edited one
        this.openWorking = new Set();  // the check rows whose working is open
        this.drawing = new SectionDrawing({ box: $('section-drawing'), scroller: $('section-drawing').parentElement,
            zoomButton: $('drawing-zoom'), zoomedArea: $('overview-area') });
        this.pendingDetails = null;   // a report whose details wait to be drawn
        this.detailsTimer = null;
        this.detailsInView = true;    // until the page has been laid out
        this.worker = null;
        this.inWorker = null;         // the request the worker is answering
        this.workerBehind = false;    // the form has changed since it was sent
        this.requests = 0;
        this.resultsCurrent = false;  // the results shown are of the wall in the form
        this.whatItTakes = null;      // the search for what a failing wall needs
        this.sizing = null;           // the Size action's panel
        this.form = new WallForm($('wall-form'), morvel.fields(), () => this.requestRecompute(),
            () => this.commit());
        this.history = new EditHistory((description) => descriptionLink(description, window.location),
            (text) => this.open(text, 'the wall gone back to', 'the wall in the form is kept', { restoring: true }));
        // Every key typed in the form (a number half typed too, which changes
        // no wall) is typing: what waits for the keys to pause waits on.
        $('wall-form').addEventListener('input', () => this.#typing());
        this.history.onChange = () => {
            $('undo').disabled = !this.history.canUndo();
            $('redo').disabled = !this.history.canRedo();
        };
    }

    // A page opened without a wall shows the ordinary example; one opened
    // from a link that cannot be read says so and shows nothing as analysed
    // until the user opens an example or a file.
    async start() {
        this.#wireToolbar();
        this.useWorker(true);
        if (typeof this.morvel.size === 'function' && SizingPanel.available()) {
            this.sizing = new SizingPanel($('sizing-panel'), () => this.form.description().text(),
                (text) => this.applySized(text));
        } else {
            $('size-wall').disabled = true;
            $('size-wall').title = 'Sizing needs a browser with Web Workers';
        }
        if (typeof this.morvel.whatItTakes === 'function' && typeof Worker !== 'undefined') {
            this.whatItTakes = new WhatItTakes((report, hints) => {
                if (report !== this.report || !this.resultsCurrent) return;
                patchChildren($('check-overview'), [checkOverview(report, this.openWorking, hints)]);
            });
        }
        // Whether any of the results in detail is on screen (the details
        // come into view as the results column or the page is scrolled).
        new IntersectionObserver((entries) => {
            this.detailsInView = entries.some((entry) => entry.isIntersecting);
            if (this.detailsInView) this.drawPendingDetails();
        }).observe($('results-area'));
        const linked = descriptionTextFromLink(window.location, this.morvel.inputLimit);
        if (linked === null) await this.openExample('ordinary');
        else this.#openLink(linked, 'open an example or a file');
        this.readyAt = performance.now();
        document.body.classList.add('ready');
    }

    #openLink(linked, otherwise, how = {}) {
        if (linked.error === undefined) return this.open(linked.text, 'the link', otherwise, how);
        this.#status(`the link could not be read: ${linked.error}; ${otherwise}`, 'refused');
        return false;
    }

    // Opens description text (a file's bytes, a link, an example) into the
    // form and analyses it as it is; on text that is not a description, says
    // why and keeps the current wall. The form must hold the wall exactly as
    // the text has it (values it cannot show are kept as written); a wall it
    // would alter is refused rather than shown changed.
    // restoring: the wall of an entry of the history, already one;
    // replace: the browser made the entry (a link typed in the address bar);
    // edit: the text is the wall in the form edited (a sized wall applied),
    // so it does not count as the wall opened.
    open(text, source, otherwise = 'the wall in the form is kept',
        { restoring = false, replace = false, edit = false } = {}) {
        const read = WallDescription.parse(this.morvel, text);
        if (!read.ok) {
            this.#status(`${source} is not a wall description: ${read.error}; ${otherwise}`, 'refused');
            return false;
        }
        const previous = this.form.description();
        this.form.show(read.description);
        this.form.lastEdited = null;  // a refusal of the wall opened is no edit's
        const altered = firstDifference(read.description, this.form.description());
        if (altered !== null) {
            this.form.show(previous);
            this.#status(`${source} cannot be shown in the form without changing "${altered}"; ${otherwise}`,
                'refused');
            return false;
        }
        this.recompute(text);
        this.sizing?.wallChanged();
        if (restoring) {
            this.linkIsCurrent = true;
        } else {
            if (!edit) this.openedText = this.form.description().text({ compact: true });
            this.commit({ replace });
        }
        return true;
    }

    // The sized description into the form, as one committed edit (Undo
    // brings the wall sized back): its numbers as the analysis wrote them,
    // the other members as they were.
    applySized(text) {
        this.flush();
        return this.open(text, 'the sized wall', 'the wall in the form is kept', { edit: true });
    }

    // Whether the wall in the form has edits an opened wall would replace.
    edited() {
        return this.openedText !== null && this.form.description().text({ compact: true }) !== this.openedText;
    }

    // Asks before another wall replaces an edited one.
    #mayReplace(what) {
        this.flush();
        return !this.edited() || window.confirm(`Replace the edited wall in the form with ${what}? `
            + 'Undo brings the edited wall back.');
    }

    async openExample(name) {
        if (!this.#mayReplace(`the ${name} example`)) return;
        let response;
        try {
            response = await fetch(EXAMPLES[name]);
            if (!response.ok) throw new Error(`the server answered ${response.status}`);
        } catch (error) {
            this.#status(`the ${name} example could not be loaded (${error.message}); the wall in the form is kept`,
                'refused');
            return;
        }
        this.open(new Uint8Array(await response.arrayBuffer()), `the ${name} example`);
    }

    // A file is measured before it is read: one above the cap is refused
    // with the message of the other doors, and the wall in the form is kept.
    async openFile(file) {
        if (file.size > this.morvel.inputLimit) {
            this.#status(`${tooLargeMessage(file.name, this.morvel.inputLimit)}; the wall in the form is kept`,
                'refused');
            return;
        }
        if (!this.#mayReplace(file.name)) return;
        this.open(new Uint8Array(await file.arrayBuffer()), file.name);
    }

    // An edit is analysed in the worker at once, while the page waits for
    // its next frame, and drawn when the answer comes; edits made meanwhile
    // cost one analysis, of the latest wall. Without a worker, edits are
    // analysed once a frame on the page's thread.
    requestRecompute() {
        this.linkIsCurrent = false;
        this.#commitLater();
        this.sizing?.wallChanged();
        if (this.worker) {
            this.#analyseInWorker();
            return;
        }
        if (this.frame === null) {
            this.frame = requestAnimationFrame(() => {
                this.frame = null;
                this.recompute(null, { later: true });
            });
        }
    }

    #analyseInWorker() {
        if (this.inWorker !== null) {
            this.workerBehind = true;
            return;
        }
        this.inWorker = { id: ++this.requests, started: performance.now() };
        this.worker.postMessage({ id: this.inWorker.id, kind: 'analyse', text: this.form.description().text() });
    }

    #workerAnswered({ id, result, failure }) {
        if (this.inWorker?.id !== id) return;  // overtaken: the wall was analysed here
        const { started } = this.inWorker;
        this.inWorker = null;
        if (this.workerBehind) {
            this.workerBehind = false;
            this.#analyseInWorker();
            return;
        }
        this.#present(result, failure === undefined ? null : new Error(failure), true, started);
    }

    // The worker, where the browser gives one; the page's own thread
    // otherwise (and for the tests that break the page's module on purpose).
    useWorker(on) {
        this.worker?.terminate();
        this.worker = null;
        this.inWorker = null;
        if (!on || typeof Worker === 'undefined') return;
        try {
            this.worker = new Worker(new URL('./analysis-worker.js', import.meta.url), { type: 'module' });
        } catch {
            return;
        }
        this.worker.addEventListener('message', (event) => this.#workerAnswered(event.data));
        this.worker.addEventListener('error', () => {
            const waiting = this.inWorker !== null;
            this.useWorker(false);
            if (waiting) this.requestRecompute();
        });
    }

    // Analyses an edit still waiting for its frame or for the worker now
    // (before a save, an undo, a test's look at the results).
    flush() {
        this.#analysePending();
        this.drawing.flush();
        this.drawPendingDetails();
    }

    #analysePending() {
        if (this.frame !== null || this.inWorker !== null || this.workerBehind) this.recompute();
    }

    // The analysis of the wall the form shows (or of the text just opened
    // into it, as it is), and everything drawn from it. Whatever fails on
    // the way leaves the results on the page marked stale, never as current.
    recompute(text = null, { later = false } = {}) {
        const started = performance.now();
        if (this.frame !== null) {
            cancelAnimationFrame(this.frame);
            this.frame = null;
        }
        this.inWorker = null;
        this.workerBehind = false;
        let result = null;
        let failure = null;
        try {
            result = this.morvel.analyse(text ?? this.form.description().text());
        } catch (error) {
            failure = error;
        }
        this.#present(result, failure, later, started);
    }

    // Shows a result of the analysis (its report or its refusal), or says
    // that it failed.
    #present(result, failure, later, started) {
        try {
            if (failure !== null) throw failure;
            if (result.ok) this.#showResults(result, later);
            else this.#showRefusal(result.error);
        } catch (error) {
            this.form.showMessage(null, '');
            this.#setStale('failed');
            this.#status(`the results of this wall could not be shown: ${error.message}`, 'refused');
        }
        this.lastRecomputeMs = performance.now() - started;
        $('timing').textContent = `analysed in ${this.lastRecomputeMs.toFixed(1)} ms`;
        this.#announceLater();
    }

    #typing() {
        if (this.commitTimer !== null) this.#commitLater();
        if (this.detailsTimer !== null) this.#detailsLater(this.pendingDetails);
        this.drawing.postpone();
    }

    #commitLater() {
        clearTimeout(this.commitTimer);
        this.commitTimer = setTimeout(() => this.commit(), COMMIT_DELAY_MS);
    }

    // The wall in the form becomes an entry of the history, and the address
    // bar carries it.
    commit({ replace = false } = {}) {
        clearTimeout(this.commitTimer);
        this.commitTimer = null;
        // The wall's own analysis, for its entry and for what it takes; the
        // drawing and the details keep waiting for the keys to pause (a field
        // left by clicking the next one is no pause).
        this.#analysePending();
        this.history.commit(this.form.description(), { replace });
        this.linkIsCurrent = true;
        this.whatItTakes?.ask(this.form.description().text(), this.resultsCurrent ? this.report : null);
    }

    undo() {
        this.commit();
        this.history.undo();
    }

    redo() {
        this.commit();
        this.history.redo();
    }

    #announceLater() {
        clearTimeout(this.announceTimer);
        this.announceTimer = setTimeout(() => {
            const text = $('status').textContent;
            if ($('announce').textContent !== text) $('announce').textContent = text;
        }, ANNOUNCE_DELAY_MS);
    }

    // Everything is drawn off the page first, so that a failure leaves the
    // page as it was; only then is it patched into what the page shows
    // (dom-patch.js: only what differs changes, the rest keeps its layout).
    //
    // While typing (later: true), the status and the checks follow each
    // key; the drawing (section-drawing.js) and the results in detail, when
    // out of view, follow once the keys pause: the details are most of the
    // page's elements, and nobody sees them change.
    #showResults(result, later = false) {
        const report = JSON.parse(result.json);
        const deferred = later && !this.detailsInView;
        const details = deferred ? null : this.#details(report);
        const summary = resultSummary(report);
        const overview = checkOverview(report, this.openWorking);

        this.reportJson = result.json;
        this.report = report;
        patchChildren($('check-overview'), [overview]);
        this.drawing.show(result.svg, { later });
        if (deferred) this.#detailsLater(report);
        else this.#placeDetails(details);
        this.form.showMessage(null, '');
        this.#setStale(null);
        this.#status(summary, report.verdict === 'fail' ? 'fails' : 'ok');
    }

    #details(report) {
        const parts = resultParts(report);
        const plot = $('thrust-plot').cloneNode(false);
        drawThrustPlot(plot, report);
        return { parts, plot };
    }

    #placeDetails({ parts, plot }) {
        this.pendingDetails = null;
        patchChildren($('results'), parts);
        patchElement($('thrust-plot'), plot);
    }

    // Out of view, the details wait for the keys to pause, as the drawing
    // does: drawn between two keys, their many tables would be laid
    // out while the next key waits.
    #detailsLater(report) {
        this.pendingDetails = report;
        clearTimeout(this.detailsTimer);
        this.detailsTimer = setTimeout(() => {
            this.detailsTimer = null;
            this.drawPendingDetails();
        }, TYPING_PAUSE_MS);
    }

    // The results in detail still to be drawn, now; a failure leaves every
    // result marked stale, as one while drawing the rest does.
    drawPendingDetails() {
        const report = this.pendingDetails;
        if (report === null || report !== this.report) return;
        try {
            this.#placeDetails(this.#details(report));
        } catch (error) {
            this.pendingDetails = null;
            this.#setStale('failed');
            this.#status(`the results of this wall could not be shown: ${error.message}`, 'refused');
        }
    }

    // The analysis refused the wall: its message at the field it names (or in
    // the status line), and the results of the last accepted wall marked
    // stale, so that nothing reads as a result of this one.
    #showRefusal(message) {
        const fields = [...message.matchAll(NAMED_FIELD)].map((m) => m[1]).filter((path) => this.form.has(path));
        const named = fields.includes(this.form.lastEdited) ? this.form.lastEdited : fields[0];
        const atField = this.form.showMessage(named ?? null, message);
        this.#setStale('refused');
        this.#status(message, 'refused', atField ? named : null);
    }

    // why: null when the results are of the wall in the form, else a key of
    // STALE_NOTES.
    #setStale(why) {
        const stale = why !== null;
        this.resultsCurrent = !stale && this.report !== null;
        for (const area of [$('overview-area'), $('results-area')]) {
            area.hidden = this.report === null;  // nothing shown yet
            area.classList.toggle('stale', stale);
            area.setAttribute('aria-disabled', stale ? 'true' : 'false');
        }
        $('stale-note').hidden = !stale || this.report === null;
        if (stale) $('stale-note').textContent = STALE_NOTES[why];
        $('save-results').disabled = stale || this.report === null;
    }

    // The status line; left as it is when it would say the same (a key
    // that changes no figure in it), so that it is not laid out again.
    #status(text, kind, field = null) {
        const status = $('status');
        const className = `status status-${kind}`;
        const said = `${kind === 'refused' ? 'Refused: ' : kind === 'ok' || kind === 'fails' ? 'Analysed: ' : ''}${text}`;
        const go = field ? `go to ${field}` : null;
        if (status.className === className && status.textContent === (go ? `${said} ${go}` : said)) return;
        status.className = className;
        status.replaceChildren(said);
        if (go) {
            const button = document.createElement('button');
            button.type = 'button';
            button.className = 'link';
            button.textContent = go;
            button.addEventListener('click', () => this.form.input(field)?.focus());
            status.append(' ', button);
        }
    }

    #wireToolbar() {
        $('example-ordinary').addEventListener('click', () => this.openExample('ordinary'));
        $('example-seismic').addEventListener('click', () => this.openExample('seismic'));
        // A real button, so that it takes focus, shows it and opens on Enter
        // and Space; the file input itself stays out of sight and of the tab order.
        $('open-button').addEventListener('click', () => $('open-file').click());
        $('undo').addEventListener('click', () => this.undo());
        $('redo').addEventListener('click', () => this.redo());
        // Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y) undo and redo the wall outside
        // text fields; inside one they stay the browser's own undo of the field.
        document.addEventListener('keydown', (event) => {
            if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
            // The browser's print key prints the calculation sheet too.
            if (event.key.toLowerCase() === 'p' && !event.shiftKey && typeof this.morvel.sheet === 'function') {
                event.preventDefault();
                this.printSheet();
                return;
            }
            const target = event.target;
            if (target instanceof HTMLInputElement && target.type === 'text') return;
            if (target instanceof HTMLTextAreaElement || target?.isContentEditable) return;
            const key = event.key.toLowerCase();
            if (key === 'z' && !event.shiftKey) this.undo();
            else if ((key === 'z' && event.shiftKey) || key === 'y') this.redo();
            else return;
            event.preventDefault();
        });
        $('check-overview').addEventListener('click', (event) => {
            const button = event.target.closest('.working-toggle');
            if (!button) return;
            const { key, open } = toggleWorking(button);
            if (open) this.openWorking.add(key);
            else this.openWorking.delete(key);
        });
        $('open-file').addEventListener('change', async (event) => {
            const file = event.target.files[0];
            event.target.value = '';
            if (file) await this.openFile(file);
        });
        $('save-wall').addEventListener('click', () => {
            this.flush();
            const description = this.form.description();
            download(`${fileStem(description)}.json`, 'application/json', description.text());
        });
        $('save-results').addEventListener('click', () => {
            this.flush();
            if (this.reportJson !== null) {
                download(`${fileStem(this.form.description())}.results.json`, 'application/json', this.reportJson);
            }
        });
        $('copy-link').addEventListener('click', async () => {
            this.commit();
            const link = window.location.href;
            try {
                await navigator.clipboard.writeText(link);
                this.#flash('Link copied');
            } catch {
                this.#flash('The link is in the address bar');
            }
        });
        $('print-sheet').addEventListener('click', () => this.printSheet());
        $('size-wall').addEventListener('click', () => {
            this.flush();
            this.sizing?.open();
        });
        window.addEventListener('beforeprint', () => this.#fillSheet());
        // A link typed into the address bar; going back and forward between
        // the page's own entries has shown their wall already.
        window.addEventListener('hashchange', () => {
            const linked = descriptionTextFromLink(window.location, this.morvel.inputLimit);
            if (linked !== null && linked.text !== this.form.description().text({ compact: true })) {
                this.#openLink(linked, 'the wall in the form is kept', { replace: true });
            }
        });
    }

    // Prints the calculation sheet the analysis renders (morvel-wall
    // --sheet, the same document from every door) from a frame of its own
    // out of sight, so that nothing of the screen is printed. A module
    // without the sheet prints the screen's print layout instead.
    printSheet() {
        this.flush();
        if (typeof this.morvel.sheet !== 'function') {
            this.#fillSheet();
            window.print();
            return;
        }
        let printed;
        try {
            printed = this.morvel.sheet(this.form.description().text());
        } catch (error) {
            printed = { ok: false, error: error.message };
        }
        if (!printed.ok) {
            this.#status(`the calculation sheet could not be made: ${printed.error}`, 'refused');
            return;
        }
        document.querySelector('iframe.print-frame')?.remove();
        const frame = document.createElement('iframe');
        frame.className = 'print-frame';
        frame.title = 'Calculation sheet';
        frame.tabIndex = -1;
        frame.setAttribute('aria-hidden', 'true');
        frame.addEventListener('load', () => frame.contentWindow.print(), { once: true });
        frame.srcdoc = printed.sheet;
        document.body.append(frame);
    }

    #flash(text) {
        $('flash').textContent = text;
        setTimeout(() => { $('flash').textContent = ''; }, 2500);
    }

    // The calculation sheet's list of inputs: every member of the wall as the
    // analysis read it (the report's input object).
    #fillSheet() {
        const body = $('sheet-inputs');
        body.replaceChildren();
        if (!this.report) return;
        const add = (name, value) => {
            const row = document.createElement('tr');
            const th = document.createElement('th');
            th.scope = 'row';
            th.textContent = name;
            const td = document.createElement('td');
            td.textContent = Array.isArray(value) ? value.join(', ') : String(value);
            row.append(th, td);
            body.append(row);
        };
        for (const [name, value] of Object.entries(this.report.input)) {
            if (value !== null && typeof value === 'object' && !Array.isArray(value)) {
                for (const [member, v] of Object.entries(value)) add(`${name}.${member}`, v);
            } else {
                add(name, value);
            }
        }
        $('sheet-date').textContent = new Date().toISOString().slice(0, 10);
    }
}

// The page, its module and the examples are kept for offline use by a
// service worker (offline-worker.js), where the browser allows one.
function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('offline-worker.js').catch((error) => {
        console.warn(`the page will not work offline: ${error.message}`);
    });
}

async function main() {
    keepForOffline();
    try {
        const morvel = await loadMorvelModule('morvel-page.wasm');
        const designer = new WallDesigner(morvel);
        window.morvelPage = designer;  // for the browser tests and the page benchmark
        await designer.start();
    } catch (error) {
        $('status').className = 'status status-refused';
        $('status').textContent = `The analysis could not start: ${error.message}`;
        throw error;
    }
}

main();
