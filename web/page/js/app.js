// The wall designer: the form, the analysis on every edit, the results, the
// drawing, and the wall's ways in and out (examples, files, links, print).

import { loadMorvelModule } from './morvel-module.js';
import { WallForm } from './wall-form.js';
import { WallDescription, descriptionLink, descriptionTextFromLink } from './wall-description.js';
import { showResults, resultSummary } from './results-view.js';
import { drawThrustPlot } from './thrust-plot.js';

const EXAMPLES = {
    ordinary: 'examples/cantilever-wall.json',
    seismic: 'examples/cantilever-wall-seismic.json',
};

// A field as the analysis's messages name it: "WallHeight", "BarTable[2]" or
// "Stability.BaseFriction". The message goes to the field just edited when it
// names it (a rule joining fields names them all), else to the first named.
const NAMED_FIELD = /"([A-Za-z$][A-Za-z0-9]*(?:\.[A-Za-z][A-Za-z0-9]*)?)(?:\[\d+\])?"/g;

const $ = (id) => document.getElementById(id);
const LINK_DELAY_MS = 300;

function download(name, type, text) {
    const url = URL.createObjectURL(new Blob([text], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 0);
}

// A file name for the wall: its title in lower case with dashes.
function fileStem(description) {
    const title = description.members.get('Title');
    const text = title ? JSON.parse(title) : 'wall';
    return String(text).toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '') || 'wall';
}

class WallDesigner {
    constructor(morvel) {
        this.morvel = morvel;
        this.report = null;       // the last accepted wall's report (parsed)
        this.reportJson = null;   // and its text, as morvel-wall --json prints it
        this.lastRecomputeMs = 0;
        this.linkTimer = null;
        this.linkIsCurrent = false;   // the address bar carries the form's wall
        this.readyAt = null;      // ms from navigation to the first results
        this.form = new WallForm($('wall-form'), morvel.fields(), () => this.recompute());
    }

    async start() {
        this.#wireToolbar();
        const linked = descriptionTextFromLink(window.location);
        if (linked === null || !this.open(linked, 'the link')) await this.openExample('ordinary');
        this.readyAt = performance.now();
        document.body.classList.add('ready');
    }

    // Opens description text (a file, a link, an example) into the form; on
    // text that is not a description, says why and keeps the current wall.
    open(text, source) {
        const read = WallDescription.parse(this.morvel, text);
        if (!read.ok) {
            this.#status(`${source} is not a wall description: ${read.error}`, 'refused');
            return false;
        }
        this.form.show(read.description);
        this.recompute();
        return true;
    }

    async openExample(name) {
        const response = await fetch(EXAMPLES[name]);
        this.open(await response.text(), `the ${name} example`);
    }

    // The analysis of the wall the form shows, and everything drawn from it.
    recompute() {
        const started = performance.now();
        this.linkIsCurrent = false;
        const description = this.form.description();
        const result = this.morvel.analyse(description.text());
        if (result.ok) {
            this.reportJson = result.json;
            this.report = JSON.parse(result.json);
            this.form.showMessage(null, '');
            showResults($('results'), this.report);
            $('section-drawing').innerHTML = result.svg;
            drawThrustPlot($('thrust-plot'), this.report);
            this.#setStale(false);
            this.#status(resultSummary(this.report), 'ok');
        } else {
            this.#showRefusal(result.error);
        }
        this.#linkLater(description);
        this.lastRecomputeMs = performance.now() - started;
        $('timing').textContent = `analysed in ${this.lastRecomputeMs.toFixed(1)} ms`;
    }

    // The address bar carries the wall once typing pauses: browsers throttle
    // history updates made on every keystroke, and each costs more than the
    // analysis itself.
    #linkLater(description) {
        clearTimeout(this.linkTimer);
        this.linkTimer = setTimeout(() => this.updateLink(description), LINK_DELAY_MS);
    }

    updateLink(description = this.form.description()) {
        clearTimeout(this.linkTimer);
        history.replaceState(null, '', descriptionLink(description, window.location));
        this.linkIsCurrent = true;
    }

    // The analysis refused the wall: its message at the field it names (or in
    // the status line), and the results of the last accepted wall marked
    // stale, so that nothing reads as a result of this one.
    #showRefusal(message) {
        const fields = [...message.matchAll(NAMED_FIELD)].map((m) => m[1]).filter((path) => this.form.has(path));
        const named = fields.includes(this.form.lastEdited) ? this.form.lastEdited : fields[0];
        const atField = this.form.showMessage(named ?? null, message);
        this.#setStale(true);
        this.#status(message, 'refused', atField ? named : null);
    }

    #setStale(stale) {
        $('results-area').classList.toggle('stale', stale);
        $('results-area').setAttribute('aria-disabled', stale ? 'true' : 'false');
        $('stale-note').hidden = !stale || this.report === null;
        $('save-results').disabled = stale || this.report === null;
    }

    #status(text, kind, field = null) {
        const status = $('status');
        status.className = `status status-${kind}`;
        status.replaceChildren(document.createTextNode(
            kind === 'refused' ? 'Refused: ' : kind === 'ok' ? 'Analysed: ' : ''), text);
        if (field) {
            const go = document.createElement('button');
            go.type = 'button';
            go.className = 'link';
            go.textContent = `go to ${field}`;
            go.addEventListener('click', () => this.form.input(field)?.focus());
            status.append(' ', go);
        }
    }

    #wireToolbar() {
        $('example-ordinary').addEventListener('click', () => this.openExample('ordinary'));
        $('example-seismic').addEventListener('click', () => this.openExample('seismic'));
        $('open-file').addEventListener('change', async (event) => {
            const file = event.target.files[0];
            if (file) this.open(await file.text(), file.name);
            event.target.value = '';
        });
        $('save-wall').addEventListener('click', () => {
            const description = this.form.description();
            download(`${fileStem(description)}.json`, 'application/json', description.text());
        });
        $('save-results').addEventListener('click', () => {
            if (this.reportJson !== null) {
                download(`${fileStem(this.form.description())}.results.json`, 'application/json', this.reportJson);
            }
        });
        $('copy-link').addEventListener('click', async () => {
            this.updateLink();
            const link = window.location.href;
            try {
                await navigator.clipboard.writeText(link);
                this.#flash('Link copied');
            } catch {
                this.#flash('The link is in the address bar');
            }
        });
        $('print-sheet').addEventListener('click', () => {
            this.#fillSheet();
            window.print();
        });
        window.addEventListener('beforeprint', () => this.#fillSheet());
        window.addEventListener('hashchange', () => {
            const linked = descriptionTextFromLink(window.location);
            if (linked !== null && linked !== this.form.description().text({ compact: true })) this.open(linked, 'the link');
        });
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

async function main() {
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
