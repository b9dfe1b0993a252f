// Runs a WebAssembly command program built for WASI under Node.js, as ctest's
// emulator for the WebAssembly build: node run-wasi.mjs PROGRAM.wasm ARGS...
// The program sees the current directory and the folder of every argument
// that is an absolute path (the golden corpus reads its file by absolute
// path), each under its own name, and exits with its own status.
import { readFile } from 'node:fs/promises';
import { dirname, isAbsolute } from 'node:path';
import { WASI } from 'node:wasi';
import process from 'node:process';

const [program, ...args] = process.argv.slice(2);
if (!program) {
    process.stderr.write('usage: node run-wasi.mjs PROGRAM.wasm [ARGS...]\n');
    process.exit(2);
}
const preopens = { '.': process.cwd() };
for (const arg of args) {
    if (isAbsolute(arg)) preopens[dirname(arg)] = dirname(arg);
}
const wasi = new WASI({
    version: 'preview1',
    args: [program, ...args],
    env: {},
    preopens,
    returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
