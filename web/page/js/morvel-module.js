// The wall analysis compiled to WebAssembly (web/module), with the little the
// module needs from outside: its C library may write to standard error, and
// nothing else of WASI is used. Works in the browser and under Node.js.
//
//   const morvel = await loadMorvelModule(urlOrBytes);
//   morvel.fields()          the reader's field table (kind, unit, meaning, range)
//   morvel.analyse(text)     {ok: true, json, svg} or {ok: false, error}
//   morvel.sheet(text)       {ok: true, sheet} (the calculation sheet, HTML for
//                            A4, as morvel-wall --sheet writes it) or {ok: false, error}
//   morvel.members(text)     a JSON object's members, numbers as written
//   morvel.size(text, request)  the least section that passes every check:
//                            {ok: true, sizing, svg} or {ok: false, error}
//   morvel.whatItTakes(text) the least toe and the least heel, each with all
//                            else kept: {ok: true, toe, heel} or {ok: false, error}
//   morvel.inputLimit        the largest description in bytes (16 MiB)
//
// Text is a string (encoded as UTF-8) or the bytes of a file as they are
// (a Uint8Array): a file's bytes go to the reader untouched, so that it
// refuses what morvel-wall refuses (invalid UTF-8, UTF-16) with its message.
//
// The module is built without exceptions: memory running out inside it ends
// the instance (a trap). The call then throws, and the next call gets a
// fresh instance, since the trapped one's heap may be left half updated.

const ERRNO_SUCCESS = 0;
const ERRNO_BADF = 8;
const ERRNO_NOSYS = 52;

// Parts of a result, numbered as the module numbers them.
const PART_ERROR = 0;
const PART_JSON = 1;
const PART_SVG = 2;
const PART_SHEET = 3;

function wasiImports(module, memoryOf) {
    const decoder = new TextDecoder();
    const imports = {
        // Only standard error (2) is written to; its lines go to the console.
        fd_write(fd, iovs, iovsLength, writtenOut) {
            if (fd !== 1 && fd !== 2) return ERRNO_BADF;
            const view = new DataView(memoryOf().buffer);
            let text = '';
            let written = 0;
            for (let k = 0; k < iovsLength; ++k) {
                const base = view.getUint32(iovs + 8 * k, true);
                const length = view.getUint32(iovs + 8 * k + 4, true);
                text += decoder.decode(new Uint8Array(memoryOf().buffer, base, length));
                written += length;
            }
            if (text.length > 0) console.warn(text);
            view.setUint32(writtenOut, written, true);
            return ERRNO_SUCCESS;
        },
        fd_close: () => ERRNO_BADF,
        fd_seek: () => ERRNO_BADF,
    };
    // Anything else the C library might name answers "not supported".
    const wasi = {};
    for (const entry of WebAssembly.Module.imports(module)) {
        if (entry.module !== 'wasi_snapshot_preview1') continue;
        wasi[entry.name] = imports[entry.name] ?? (() => ERRNO_NOSYS);
    }
    return { wasi_snapshot_preview1: wasi };
}

async function compile(source) {
    if (source instanceof ArrayBuffer || ArrayBuffer.isView(source)) {
        return WebAssembly.compile(source);
    }
    const response = await fetch(source);
    if (!response.ok) throw new Error(`cannot load ${source}: ${response.status}`);
    return WebAssembly.compileStreaming(response);
}

// An instance of the compiled module, ready for calls: the first one made
// as the page loads, a replacement synchronously after a trap.
function instantiate(module, make = (imports) => new WebAssembly.Instance(module, imports)) {
    let instance = null;
    const ready = (made) => {
        instance = made;
        instance.exports._initialize();
        return instance.exports;
    };
    const made = make(wasiImports(module, () => instance.exports.memory));
    return made instanceof Promise ? made.then(ready) : ready(made);
}

export async function loadMorvelModule(source) {
    const module = await compile(source);
    return new MorvelModule(module, await instantiate(module, (imports) => WebAssembly.instantiate(module, imports)));
}

// The message of every door for an input above the cap; name is the file's
// name, "the link", or nothing.
export function tooLargeMessage(name, limit) {
    return `input ${name ? name + ' ' : ''}is larger than ${limit / (1 << 20)} MiB; expected a wall description (JSON)`;
}

class MorvelModule {
    constructor(module, exports) {
        this.module = module;
        this.exports = exports;
        this.encoder = new TextEncoder();
        this.decoder = new TextDecoder();
        // Sizes and addresses cross as 32-bit integers, which JavaScript
        // reads as signed: >>> 0 gives them back their value above 2 GiB.
        this.inputLimit = this.exports.morvel_page_input_limit() >>> 0;
    }

    // The reader's field table, parsed.
    fields() {
        return JSON.parse(this.#guarded(() => this.#take(this.exports.morvel_page_fields())).json);
    }

    // Reads, checks and analyses a wall description (JSON text): the --json
    // report and the --svg drawing of morvel-wall, or its message.
    analyse(text) {
        return this.#withText(text, (data, size) => this.exports.morvel_page_analyse(data, size));
    }

    // The calculation sheet of a wall description, the HTML document the
    // analysis renders for printing (morvel-wall --sheet): {ok: true, sheet}
    // or {ok: false, error}. Made on demand: analyse() does not render it.
    sheet(text) {
        const result = this.#withText(text, (data, size) => this.exports.morvel_page_sheet(data, size));
        return result.ok ? { ok: true, sheet: result.sheet } : result;
    }

    // The members of a JSON object as [name, value as JSON text] pairs, numbers
    // kept as written: {ok: true, members} or {ok: false, error}.
    members(text) {
        const result = this.#withText(text, (data, size) => this.exports.morvel_page_members(data, size));
        return result.ok ? { ok: true, members: JSON.parse(result.json) } : result;
    }

    // Sizes the wall (a few hundred analyses: call it from a Worker). request
    // lists the variables as morvel-wall --vary takes them, e.g.
    // ['ToeLength', 'HeelLength=0.5:4:0.05'], and optionally
    // 'objective=footing-width'; empty, the toe and the heel. sizing is the
    // JSON of morvel-wall --size --json, parsed (sizing.description is the
    // sized wall description); svg the sized wall's drawing.
    size(text, request = []) {
        const lines = this.encoder.encode(request.join('\n'));
        const result = this.#withText(text, (data, size) => this.#withBytes(lines,
            (requestData, requestSize) => this.exports.morvel_page_size(data, size, requestData, requestSize)));
        return result.ok ? { ok: true, sizing: JSON.parse(result.json), svg: result.svg } : result;
    }

    // What it takes for the wall to pass: toe is the sizing of the toe length
    // alone (all else as described), heel that of the heel length alone,
    // each as size() gives it; sizing.passes false when no length on the grid
    // passes, with sizing.failing saying why.
    whatItTakes(text) {
        const result = this.#withText(text, (data, size) => this.exports.morvel_page_what_it_takes(data, size));
        if (!result.ok) return result;
        const both = JSON.parse(result.json);
        return { ok: true, toe: both.ToeLength, heel: both.HeelLength };
    }

    // Bytes copied into the module's memory for the length of one call.
    #withBytes(bytes, call) {
        const e = this.exports;
        const buffer = e.morvel_page_buffer(bytes.length) >>> 0;
        if (buffer === 0) throw new Error('the analysis ran out of memory');
        try {
            new Uint8Array(e.memory.buffer, buffer, bytes.length).set(bytes);
            return call(buffer, bytes.length);
        } finally {
            e.morvel_page_free(buffer);
        }
    }

    // The text's bytes in the module's memory for one call. Above the cap it
    // is refused before anything is copied; a string is measured by its
    // length first (UTF-8 takes at least a byte a code unit), so that a huge
    // one is never encoded.
    #withText(text, call) {
        const tooLarge = { ok: false, error: tooLargeMessage('', this.inputLimit) };
        if (text.length > this.inputLimit) return tooLarge;
        const bytes = typeof text === 'string' ? this.encoder.encode(text) : text;
        if (bytes.length > this.inputLimit) return tooLarge;
        return this.#guarded(() => {
            const e = this.exports;
            const buffer = e.morvel_page_buffer(bytes.length) >>> 0;
            if (buffer === 0) throw new Error('the analysis ran out of memory');
            try {
                new Uint8Array(e.memory.buffer, buffer, bytes.length).set(bytes);
                return this.#take(call(buffer, bytes.length));
            } finally {
                e.morvel_page_free(buffer);
            }
        });
    }

    // Runs calls into the module; after a trap, the instance is replaced.
    #guarded(work) {
        try {
            return work();
        } catch (error) {
            if (!(error instanceof WebAssembly.RuntimeError)) throw error;
            this.exports = instantiate(this.module);
            throw new Error(`the analysis stopped (${error.message}); it has been restarted`);
        }
    }

    // The parts of a result, which is then released.
    #take(result) {
        const e = this.exports;
        if (result === 0) throw new Error('the analysis ran out of memory');
        try {
            const part = (k) => {
                const data = e.morvel_page_result_data(result, k) >>> 0;
                const size = e.morvel_page_result_size(result, k) >>> 0;
                return this.decoder.decode(new Uint8Array(e.memory.buffer, data, size));
            };
            if (e.morvel_page_result_ok(result) === 0) return { ok: false, error: part(PART_ERROR) };
            return { ok: true, json: part(PART_JSON), svg: part(PART_SVG), sheet: part(PART_SHEET) };
        } finally {
            e.morvel_page_release(result);
        }
    }
}
