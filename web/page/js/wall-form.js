// The form: one input per field of the analysis's field table, in the groups
// of field-groups.js, each with its unit, meaning and accepted range from the
// table, and a place for the analysis's message about it.

import { groupFields, KEPT_AS_WRITTEN, wordsOf } from './field-groups.js';
import {
    WallDescription, listJson, numberInProgress, numberJson, typedFromJson, typedListFromJson,
} from './wall-description.js';

const NUMBER_KINDS = new Set(['real', 'whole', 'number', 'bar number']);
const CHECKBOX_KINDS = new Set(['boolean', 'flag']);

// A box the description may leave out (a Stability convention): left out, it
// shows its default and writes nothing, so that a file without it is saved
// without it; ticking or clearing it writes the member.
const isOptionalBox = (field) => CHECKBOX_KINDS.has(field.kind) && !field.required && typeof field.default === 'boolean';

// The element ids of a field at a path such as "Stability.BaseFriction".
const idOf = (path) => 'field-' + path.replace(/[^A-Za-z0-9]/g, '-');

function element(tag, attributes = {}, children = []) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes)) {
        if (key === 'text') node.textContent = value;
        else if (value !== undefined && value !== null) node.setAttribute(key, value);
    }
    for (const child of children) node.append(child);
    return node;
}

// "greater than 0 and at most 100 m" and, for an optional field, what leaving
// it out means.
function helpText(field) {
    const parts = [field.meaning];
    if (field.range) {
        const unit = field.unit ? ` ${field.unit}` : '';
        const what = field.kind === 'bar areas' ? 'Each entry' : 'Accepted';
        parts.push(`${what}: ${field.range.text}${unit}.`);
    }
    if (isOptionalBox(field)) {
        parts.push(`Left out: ${field.default}.`);
    } else if (!field.required && field.default !== undefined) {
        parts.push(`Left empty: ${field.default}.`);
    } else if (!field.required && NUMBER_KINDS.has(field.kind)) {
        parts.push('Optional.');
    }
    return parts.join(' ');
}

// What the form shows for a value of a field: the text of a number, the
// items of a list of numbers, a string's characters, 'true' or 'false' for a
// box; null when the value is not of the field's kind (a string where a
// number belongs, a number as the title, a list of lists).
function typedOf(field, json) {
    if (CHECKBOX_KINDS.has(field.kind)) return json === 'true' || json === 'false' ? json : null;
    if (field.kind === 'bar areas') {
        return /^\[[^[\]{}"]+\]$/.test(json) ? typedListFromJson(json) : null;
    }
    if (NUMBER_KINDS.has(field.kind)) return json.startsWith('"') || /^[[{ntf]/.test(json) ? null : json;
    return json.startsWith('"') ? typedFromJson(json) : null;
}

export class WallForm {
    // table: the analysis's field table; onEdit: called after every edit;
    // onCommit: when an edit is complete (a field left, a box ticked).
    constructor(container, table, onEdit, onCommit = () => {}) {
        this.container = container;
        this.table = table;
        this.onEdit = onEdit;
        this.onCommit = onCommit;
        // A number field's text while it is being typed ("0.", "-", "2e")
        // is no number yet: the wall keeps the field's last complete value,
        // by path, until the text is one or the field is left.
        this.lastComplete = new Map();
        this.lastJson = new Map();  // each field's value in the last wall read from the form
        this.inputs = new Map();  // path -> {field, input}
        // Values kept exactly as the file wrote them, by path: members the form
        // does not edit ($schema, ForceUnit, unknown ones, also inside
        // Stability) and values the form cannot show as its field's kind.
        this.kept = new Map();
        this.stabilityToggle = null;
        this.lastEdited = null;   // the path of the field edited last
        // Optional boxes the description leaves out, by path: they show their
        // default and are not written.
        this.leftOut = new Set();
        this.#build();
    }

    #build() {
        for (const group of groupFields(this.table)) {
            const fieldset = element('fieldset', { class: `group group-${group.id}` },
                [element('legend', { text: group.title })]);
            for (const field of group.fields) {
                if (field.kind === 'object') fieldset.append(this.#objectField(field));
                else fieldset.append(this.#field(field, field.name));
            }
            this.container.append(fieldset);
        }
        for (const [path, { field }] of this.inputs) if (isOptionalBox(field)) this.#leaveOut(path, true);
        // Enter in a field submits nothing: every edit is already analysed.
        this.container.addEventListener('submit', (event) => event.preventDefault());
        this.container.addEventListener('input', (event) => {
            this.lastEdited = event.target.name;
            const inProgress = this.#inProgress(event.target);
            this.#edited(event.target);
            if (inProgress) return;  // the wall is unchanged
            this.onEdit();
        });
        this.container.addEventListener('change', (event) => {
            if (event.target.type !== 'checkbox') {
                this.onCommit();
                return;
            }
            this.lastEdited = event.target.name || this.objectField?.name;
            this.#edited(event.target);  // a ticked box replaces what the file had
            this.onEdit();
            this.onCommit();
        });
        // A number left half typed is now what the field says: analysed as
        // it is, and refused with the analysis's message if it is no number.
        this.container.addEventListener('focusout', (event) => {
            const input = event.target;
            if (!(input instanceof HTMLInputElement) || !this.lastComplete.has(input.name)) return;
            this.lastComplete.delete(input.name);
            this.lastEdited = input.name;
            this.onEdit();
        });
    }

    // Whether a number field holds a number being typed: then the field's
    // last complete value (the one before the typing began, or the last
    // complete text on the way) stays in the wall.
    #inProgress(input) {
        const entry = this.inputs.get(input.name);
        if (!entry || !NUMBER_KINDS.has(entry.field.kind) || input !== document.activeElement) return false;
        if (numberInProgress(input.value, entry.field.required)) {
            if (!this.lastComplete.has(input.name)) this.lastComplete.set(input.name, this.#shownJson(input.name));
            return true;
        }
        this.lastComplete.delete(input.name);
        return false;
    }

    // A field's value as the wall last had it (null when left empty).
    #shownJson(path) {
        return this.kept.has(path) ? this.kept.get(path) : this.lastJson.get(path) ?? null;
    }

    // What the user typed or ticked replaces the value kept as written, and
    // a box ticked or cleared is no longer left out.
    #edited(input) {
        if (this.leftOut.has(input.name)) this.#leaveOut(input.name, false);
        if (!this.kept.delete(input.name)) return;
        input.indeterminate = false;
        input.classList.remove('as-written');
        input.removeAttribute('title');
    }

    #field(field, path) {
        const id = idOf(path);
        const checkbox = CHECKBOX_KINDS.has(field.kind);
        const input = element('input', {
            id,
            name: path,
            type: checkbox ? 'checkbox' : 'text',
            inputmode: NUMBER_KINDS.has(field.kind) ? 'decimal' : undefined,
            autocomplete: 'off',
            spellcheck: 'false',
            'aria-describedby': `${id}-name ${id}-help`,
            'aria-errormessage': `${id}-message`,
            'aria-required': field.required ? 'true' : undefined,
        });
        if (!field.required && field.default !== undefined && !checkbox) input.placeholder = String(field.default);
        // The field in words is its accessible name; the name files and
        // messages use is shown beside it and read as its description.
        const label = element('label', { for: id }, [element('span', { class: 'words', text: wordsOf(field.name) })]);
        const name = element('code', { id: `${id}-name`, text: field.name });
        const line = element('div', { class: 'input-line' }, [input]);
        if (field.unit) line.append(element('span', { class: 'unit', text: field.unit }));
        const boxLine = checkbox ? element('div', { class: 'input-line' }, [input, label, ' ', name]) : null;
        const entry = { field, input };
        if (isOptionalBox(field)) {
            // Says whether the box shows the default; once set, a button
            // leaves the member out again.
            entry.state = element('span', { class: 'default-state' });
            entry.reset = element('button', { type: 'button', class: 'link', 'aria-describedby': `${id}-help`,
                text: `use the default (${field.default})` });
            entry.reset.addEventListener('click', () => {
                this.lastEdited = path;
                this.#leaveOut(path, true);
                this.onEdit();
            });
            boxLine.append(entry.state, entry.reset);
        }
        const row = element('div', { class: `field kind-${field.kind.replace(/ /g, '-')}`, 'data-path': path }, [
            checkbox ? boxLine : element('div', { class: 'label-line' }, [label, ' ', name]),
            ...(checkbox ? [] : [line]),
            element('p', { class: 'help', id: `${id}-help`, text: helpText(field) }),
            element('p', { class: 'message', id: `${id}-message` }),
        ]);
        this.inputs.set(path, entry);
        return row;
    }

    // Leaves an optional box out (its default shown, nothing written), or
    // marks it as given.
    #leaveOut(path, out) {
        const { field, input, state, reset } = this.inputs.get(path);
        if (out) {
            this.leftOut.add(path);
            this.kept.delete(path);
            input.checked = field.default;
            input.indeterminate = false;
            input.classList.remove('as-written');
            input.removeAttribute('title');
        } else {
            this.leftOut.delete(path);
        }
        state.textContent = out ? '(default)' : '';
        reset.hidden = out;
    }

    // An optional object of fields (Stability): a switch that includes it,
    // and its fields.
    #objectField(field) {
        const id = idOf(field.name);
        this.stabilityToggle = element('input', {
            id: `${id}-on`, type: 'checkbox', 'aria-describedby': `${id}-name ${id}-help`,
            'aria-controls': `${id}-members`,
        });
        const members = element('div', { class: 'members', id: `${id}-members` });
        for (const member of field.members) members.append(this.#field(member, `${field.name}.${member.name}`));
        const row = element('div', { class: 'field kind-object', 'data-path': field.name }, [
            element('div', { class: 'input-line' }, [this.stabilityToggle,
                element('label', { for: `${id}-on` }, [
                    element('span', { class: 'words', text: `Check ${field.name.toLowerCase()}` })]), ' ',
                element('code', { id: `${id}-name`, text: field.name })]),
            element('p', { class: 'help', id: `${id}-help`, text: field.meaning }),
            element('p', { class: 'message', id: `${id}-message` }),
            members,
        ]);
        this.objectField = field;
        this.stabilityToggle.addEventListener('change', () => this.#enableMembers());
        return row;
    }

    #enableMembers() {
        const on = this.stabilityToggle.checked;
        for (const [path, { input, reset }] of this.inputs) {
            if (!path.includes('.')) continue;
            input.disabled = !on;
            if (reset) reset.disabled = !on;
        }
    }

    // Fills every input from a description; members the form does not edit
    // are kept and written back as they were.
    show(description) {
        this.kept.clear();
        this.lastComplete.clear();
        for (const [path, { field, input }] of this.inputs) {
            if (isOptionalBox(field)) {
                this.#leaveOut(path, true);
            } else if (CHECKBOX_KINDS.has(field.kind)) {
                input.checked = false;
                input.indeterminate = false;
            } else {
                input.value = '';
            }
            input.classList.remove('as-written');
            input.removeAttribute('title');
        }
        for (const [name, value] of description.members) {
            if (value instanceof WallDescription && this.objectField?.name === name) continue;
            if (!this.inputs.has(name) || KEPT_AS_WRITTEN.has(name)) this.kept.set(name, value);
            else this.#showValue(name, value);
        }
        const object = this.objectField ? description.members.get(this.objectField.name) : undefined;
        if (this.stabilityToggle) {
            this.stabilityToggle.checked = object instanceof WallDescription;
            if (object instanceof WallDescription) {
                for (const [name, value] of object.members) {
                    const path = `${this.objectField.name}.${name}`;
                    if (this.inputs.has(path)) this.#showValue(path, value);
                    else this.kept.set(path, value);
                }
            } else if (object !== undefined) {
                this.kept.set(this.objectField.name, object);
            }
            this.#enableMembers();
        }
    }

    // A value the form cannot show as its kind (a file's "Slope": 5, the
    // string "6.0" for a number, nested arrays in BarTable, a number as the
    // title) is kept exactly as the file wrote it, so that the analysis reads
    // and names the file's value, until the field is edited; the input shows
    // its JSON text. The form writes back a value it shows only when its own
    // writing of it is the file's text, so opening and saving alter nothing.
    #showValue(path, value) {
        const { field, input } = this.inputs.get(path);
        if (isOptionalBox(field)) this.#leaveOut(path, false);
        const json = value instanceof WallDescription ? value.text({ compact: true }) : value;
        const typed = typedOf(field, json);
        if (CHECKBOX_KINDS.has(field.kind)) {
            input.checked = json === 'true';
            input.indeterminate = typed === null;
        } else {
            input.value = typed ?? json;
        }
        if (typed === null || this.#jsonOfTyped(field, typed) !== json) {
            this.kept.set(path, value);
            input.classList.add('as-written');
            input.title = 'As the file wrote it; an edit replaces it';
        }
    }

    // The description the form shows, members in the table's order (those
    // kept as written in their places), then any the table does not know,
    // which the analysis will name.
    description() {
        const description = new WallDescription();
        const object = this.objectField && this.stabilityToggle.checked ? new WallDescription() : null;
        for (const field of this.table) {
            if (object && field === this.objectField) {
                description.set(field.name, object);
                continue;
            }
            const json = this.#valueOf(field.name);
            if (json !== null) description.set(field.name, json);
        }
        const prefix = `${this.objectField?.name}.`;
        if (object) {
            for (const member of this.objectField.members) {
                const json = this.#valueOf(prefix + member.name);
                if (json !== null) object.set(member.name, json);
            }
        }
        for (const [path, value] of this.kept) {
            if (path.startsWith(prefix)) {
                const name = path.slice(prefix.length);
                if (object && !object.members.has(name)) object.set(name, value);
            } else if (!description.members.has(path)) {
                description.set(path, value);
            }
        }
        return description;
    }

    #valueOf(path) {
        return this.kept.has(path) ? this.kept.get(path) : this.#jsonOf(path);
    }

    // A field's value as JSON, or null when it is left empty.
    #jsonOf(path) {
        const entry = this.inputs.get(path);
        if (!entry || KEPT_AS_WRITTEN.has(path) || this.leftOut.has(path)) return null;
        if (this.lastComplete.has(path)) return this.lastComplete.get(path);
        const { field, input } = entry;
        const json = CHECKBOX_KINDS.has(field.kind) ? (input.checked ? 'true' : 'false')
            : this.#jsonOfTyped(field, input.value);
        this.lastJson.set(path, json);
        return json;
    }

    #jsonOfTyped(field, typed) {
        if (CHECKBOX_KINDS.has(field.kind)) return typed;
        if (typed.trim() === '') return null;
        if (field.kind === 'bar areas') return listJson(typed);
        if (NUMBER_KINDS.has(field.kind)) return numberJson(typed);
        return JSON.stringify(typed);
    }

    // Shows the analysis's message at the field it names (or at its object),
    // and clears every other; returns whether a field took it.
    showMessage(path, message) {
        let shown = false;
        for (const row of this.container.querySelectorAll('.field')) {
            const here = path !== null && row.dataset.path === path;
            const input = row.querySelector('input');
            row.classList.toggle('invalid', here);
            row.querySelector('.message').textContent = here ? message : '';
            if (input) input.setAttribute('aria-invalid', here ? 'true' : 'false');
            shown ||= here;
        }
        return shown;
    }

    // The input of a path, for focusing it.
    input(path) {
        return this.inputs.get(path)?.input ?? null;
    }

    has(path) {
        return this.inputs.has(path) || this.objectField?.name === path;
    }
}
