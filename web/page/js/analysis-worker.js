// The analysis of walls being typed, off the page's thread: an edit is sent
// here as soon as it is made, and analysed while the page waits for its next
// frame; the page draws the answer. Requests are {id, text}; answers are
// {id, result} (the module's {ok, json, svg} or {ok: false, error}) or
// {id, failure} when the analysis itself failed (a trap, memory running out).

import { loadMorvelModule } from './morvel-module.js';

const morvel = loadMorvelModule(new URL('../morvel-page.wasm', import.meta.url));

self.addEventListener('message', async (event) => {
    const { id, text } = event.data;
    try {
        self.postMessage({ id, result: (await morvel).analyse(text) });
    } catch (error) {
        self.postMessage({ id, failure: error.message });
    }
});
