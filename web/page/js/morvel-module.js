// The wall analysis compiled to WebAssembly (web/module), with the little the
// module needs from outside: its C library may write to standard error, and
// nothing else of WASI is used. Works in the browser and under Node.js.
//
//   const morvel = await loadMorvelModule(urlOrBytes);
//   morvel.fields()          the reader's field table (kind, unit, meaning, range)
//   morvel.analyse(text)     {ok: true, json, svg} or {ok: false, error}
//   morvel.members(text)     a JSON object's members, numbers as written

const ERRNO_SUCCESS = 0;
const ERRNO_BADF = 8;
const ERRNO_NOSYS = 52;

// Parts of a result, numbered as the module numbers them.
const PART_ERROR = 0;
const PART_JSON = 1;
const PART_SVG = 2;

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

export async function loadMorvelModule(source) {
    const module = await compile(source);
    let instance = null;
    instance = await WebAssembly.instantiate(module, wasiImports(module, () => instance.exports.memory));
    instance.exports._initialize();
    return new MorvelModule(instance.exports);
}

class MorvelModule {
    constructor(exports) {
        this.exports = exports;
        this.encoder = new TextEncoder();
        this.decoder = new TextDecoder();
    }

    // The reader's field table, parsed.
    fields() {
        return JSON.parse(this.#take(this.exports.morvel_page_fields()).json);
    }

    // Reads, checks and analyses a wall description (JSON text): the --json
    // report and the --svg drawing of morvel-wall, or its message.
    analyse(text) {
        return this.#withText(text, (data, size) => this.exports.morvel_page_analyse(data, size));
    }

    // The members of a JSON object as [name, value as JSON text] pairs, numbers
    // kept as written: {ok: true, members} or {ok: false, error}.
    members(text) {
        const result = this.#withText(text, (data, size) => this.exports.morvel_page_members(data, size));
        return result.ok ? { ok: true, members: JSON.parse(result.json) } : result;
    }

    #withText(text, call) {
        const e = this.exports;
        const bytes = this.encoder.encode(text);
        const buffer = e.morvel_page_buffer(bytes.length);
        if (buffer === 0) throw new Error('the analysis ran out of memory');
        try {
            new Uint8Array(e.memory.buffer, buffer, bytes.length).set(bytes);
            return this.#take(call(buffer, bytes.length));
        } finally {
            e.morvel_page_free(buffer);
        }
    }

    // The parts of a result, which is then released.
    #take(result) {
        const e = this.exports;
        if (result === 0) throw new Error('the analysis ran out of memory');
        try {
            const part = (k) => {
                const data = e.morvel_page_result_data(result, k);
                const size = e.morvel_page_result_size(result, k);
                return this.decoder.decode(new Uint8Array(e.memory.buffer, data, size));
            };
            if (e.morvel_page_result_ok(result) === 0) return { ok: false, error: part(PART_ERROR) };
            return { ok: true, json: part(PART_JSON), svg: part(PART_SVG) };
        } finally {
            e.morvel_page_release(result);
        }
    }
}
