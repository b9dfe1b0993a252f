// The analysis off the page's thread. The page keeps two of these workers:
// one analyses the walls being typed, each edit as soon as it is made (while
// the page waits for its next frame), and one works out what it takes for a
// failing wall to pass (a search over hundreds of walls), so that the search
// never holds up typing; the Size action starts one of its own when asked
// (sizing-panel.js). Requests are {id, kind, text, request}, kind 'analyse',
// 'what it takes' or 'size' (request: the sizing's variables); answers are {id, result} (the module's answer) or
// {id, failure} when the module itself failed (a trap, memory running out).

import { loadMorvelModule } from './morvel-module.js';

const morvel = loadMorvelModule(new URL('../morvel-page.wasm', import.meta.url));

self.addEventListener('message', async (event) => {
    const { id, kind, text, request } = event.data;
    try {
        const module = await morvel;
        const result = kind === 'what it takes' ? module.whatItTakes(text)
            : kind === 'size' ? module.size(text, request) : module.analyse(text);
        self.postMessage({ id, result });
    } catch (error) {
        self.postMessage({ id, failure: error.message });
    }
});
