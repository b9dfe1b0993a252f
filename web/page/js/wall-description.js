// A wall description as the page holds it: its members in order, each value
// as JSON text with numbers exactly as typed or as the file wrote them, an
// object (Stability) as a description of its own. The analysis rounds every
// number once, from its decimal text, so the page never turns a number into
// a JavaScript double on the way: a wall saved, opened or linked from the
// page is the same wall to the last bit.

import { tooLargeMessage } from './morvel-module.js';

const JSON_NUMBER = /^-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?$/;

export class WallDescription {
    constructor() {
        this.members = new Map();  // name -> JSON text, or a WallDescription
    }

    set(name, value) {
        this.members.set(name, value);
        return this;
    }

    // The description's JSON text: indented two spaces a level, as the
    // bundled examples are written, or on one line for a link.
    text({ compact = false } = {}) {
        return writeObject(this, 0, compact) + (compact ? '' : '\n');
    }

    // Every member as [path, JSON text] ("Stability.BaseFriction" for a
    // member of an object), in order: two descriptions hold the same wall
    // when these agree, whatever the order of their members.
    entries(prefix = '') {
        const entries = [];
        for (const [name, value] of this.members) {
            if (value instanceof WallDescription) entries.push(...value.entries(`${prefix}${name}.`));
            else entries.push([`${prefix}${name}`, value]);
        }
        return entries;
    }

    // Opens description text, or a file's bytes as they are, through the
    // analysis's own JSON reader, so that the page refuses what morvel-wall
    // refuses and keeps every number as written: {ok: true, description} or
    // {ok: false, error}.
    static parse(morvel, text) {
        const read = morvel.members(text);
        if (!read.ok) return read;
        const description = new WallDescription();
        for (const [name, json] of read.members) {
            if (json.startsWith('{')) {
                const inner = WallDescription.parse(morvel, json);
                if (!inner.ok) return inner;
                description.set(name, inner.description);
            } else {
                description.set(name, json);
            }
        }
        return { ok: true, description };
    }
}

function writeObject(description, depth, compact) {
    if (description.members.size === 0) return '{}';
    const inner = compact ? '' : '\n' + '  '.repeat(depth + 1);
    const parts = [];
    for (const [name, value] of description.members) {
        const text = value instanceof WallDescription ? writeObject(value, depth + 1, compact) : value;
        parts.push(`${inner}${JSON.stringify(name)}:${compact ? '' : ' '}${text}`);
    }
    return `{${parts.join(',')}${compact ? '' : '\n' + '  '.repeat(depth)}}`;
}

// What was typed into a number field, as JSON: the text itself when it is a
// JSON number; the same number in JSON's spelling when it is one written
// loosely ("+1.2", ".5", "2.", "007", a decimal comma "2,5"), the digits
// kept as typed, so that the analysis rounds the very decimal typed;
// otherwise a string, which the analysis refuses with a message naming the
// field.
export function numberJson(typed) {
    const text = typed.trim();
    if (JSON_NUMBER.test(text)) return text;
    const loose = LOOSE_NUMBER.exec(text);
    if (loose && (loose[2] || loose[3])) {
        const whole = loose[2].replace(/^0+(?=[0-9])/, '') || '0';
        const json = `${loose[1] === '-' ? '-' : ''}${whole}${loose[3] ? `.${loose[3]}` : ''}${loose[4] ?? ''}`;
        if (JSON_NUMBER.test(json)) return json;
    }
    return JSON.stringify(text);
}

const LOOSE_NUMBER = /^([+-]?)([0-9]*)(?:[.,]([0-9]*))?([eE][+-]?[0-9]+)?$/;

// Whether a number field's text is a number still being typed: nothing but
// a sign or a point yet ("-", "."), a point or comma with no digit after it
// ("0.", "2,"), an exponent with no digits ("1e", "1e-"); and, in a field
// that must be given, nothing yet.
export function numberInProgress(typed, required) {
    const text = typed.trim();
    if (text === '') return required;
    return /^[+-]?[.,]?$/.test(text) || /^[+-]?[0-9]+[.,]$/.test(text)
        || /^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)[eE][+-]?$/.test(text);
}

// A number field's text from its JSON: a number as written, a string's value.
export function typedFromJson(json) {
    return json.startsWith('"') ? JSON.parse(json) : json;
}

// The entries of a list typed as "380.1, 506.7 794.2" as a JSON array.
export function listJson(typed) {
    const items = typed.split(/[\s,;]+/).filter((item) => item.length > 0);
    return `[${items.map(numberJson).join(', ')}]`;
}

// The entries of a JSON array as typed text, numbers as written.
export function typedListFromJson(json) {
    const items = json.match(/"(?:[^"\\]|\\.)*"|[^,\s[\]]+/g) ?? [];
    return items.map(typedFromJson).join(', ');
}

// The wall in a link: the compact description after "#wall=". Only the
// fragment carries it, so it never leaves the browser.
const LINK_KEY = 'wall=';

export function descriptionLink(description, location) {
    const url = new URL(location.href);
    url.hash = LINK_KEY + encodeURIComponent(description.text({ compact: true }));
    return url.toString();
}

// What a link carries: null when it carries no wall, else {text} or, when
// it cannot be read, {error}. Its length is checked before it is decoded:
// each byte of the description takes one to three characters of the link,
// so a link longer than three times the cap holds too much, and one within
// the cap holds little enough; between the two, the decoded bytes decide.
export function descriptionTextFromLink(location, limit) {
    const hash = location.hash.replace(/^#/, '');
    if (!hash.startsWith(LINK_KEY)) return null;
    const encoded = hash.slice(LINK_KEY.length);
    const tooLarge = { error: tooLargeMessage('', limit) };
    if (encoded.length > 3 * limit) return tooLarge;
    let text;
    try {
        text = decodeURIComponent(encoded);
    } catch {
        return { error: 'its %-escapes are not UTF-8 text (the link is damaged or cut short)' };
    }
    if (encoded.length > limit && new TextEncoder().encode(text).length > limit) return tooLarge;
    return { text };
}
