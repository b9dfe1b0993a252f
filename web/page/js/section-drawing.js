// The section drawing's panel: the SVG the analysis renders, fitted to its
// box or enlarged, and replaced as the wall changes.
//
// What it costs the frames after a keystroke decides how this is done. The
// drawing is about 80 texts and 160 shapes; laying them out and painting
// them takes several milliseconds. So:
// - its height is given in pixels (kept equal to its box's by a resize
//   observer), not as a percentage of a box that flex layout sizes: with a
//   percentage, any change anywhere in the results column (the status, a
//   cell of the checks) lays the whole drawing out again;
// - a new drawing is patched into the shown one (dom-patch.js), so that the
//   elements it does not move keep their layout and paint, and nothing is
//   done when the analysis drew the same;
// - while typing, the new drawing waits until the keys pause: the status
//   and the checks follow each key at once, the drawing once the typist
//   stops. Until then the panel is marked busy (aria-busy) and holds the
//   drawing of the wall analysed before.

import { patchChildNodes } from './dom-patch.js';

const ZOOMS = [1, 2, 3];
// How long typing must pause before the drawing follows: longer than the
// gap between a quick typist's keys (about 60 ms), short enough not to be
// noticed as a wait.
export const TYPING_PAUSE_MS = 120;

export class SectionDrawing {
    // box: the element the SVG goes in; scroller: its scrolling frame;
    // zoomButton: the button stepping through the zooms; zoomedArea: the
    // element marked .zoomed while enlarged.
    constructor({ box, scroller, zoomButton, zoomedArea }) {
        this.box = box;
        this.zoomButton = zoomButton;
        this.zoomedArea = zoomedArea;
        this.zoom = 0;
        this.shownSvg = null;    // the SVG text the panel shows
        this.waitingSvg = null;  // a newer one, waiting for the keys to pause
        this.timer = null;
        zoomButton.addEventListener('click', () => this.#nextZoom());
        // The fitted height, in pixels, follows the scrolling frame's; it is
        // set only when the frame's height has changed, after layout, so the
        // drawing is laid out again only then.
        new ResizeObserver(([entry]) => {
            const height = `${entry.contentRect.height}px`;
            if (this.box.style.getPropertyValue('--fit-height') !== height) {
                this.box.style.setProperty('--fit-height', height);
            }
        }).observe(scroller);
    }

    // Shows the analysis's SVG text: now, or (later: true, while typing)
    // once the keys pause.
    show(svg, { later = false } = {}) {
        clearTimeout(this.timer);
        this.timer = null;
        if (svg === this.shownSvg) {
            this.#settled();
            return;
        }
        this.waitingSvg = svg;
        if (!later) {
            this.flush();
            return;
        }
        this.box.setAttribute('aria-busy', 'true');
        this.timer = setTimeout(() => this.flush(), TYPING_PAUSE_MS);
    }

    // A key was typed: a drawing waiting for the keys to pause waits on.
    postpone() {
        if (this.timer === null) return;
        clearTimeout(this.timer);
        this.timer = setTimeout(() => this.flush(), TYPING_PAUSE_MS);
    }

    // Puts a drawing still waiting in place now.
    flush() {
        clearTimeout(this.timer);
        this.timer = null;
        const svg = this.waitingSvg;
        if (svg === null) return;
        const parsed = document.createElement('div');
        parsed.innerHTML = svg;
        patchChildNodes(this.box, parsed);
        this.shownSvg = svg;
        this.#settled();
    }

    #settled() {
        this.waitingSvg = null;
        this.box.removeAttribute('aria-busy');
    }

    #nextZoom() {
        this.zoom = (this.zoom + 1) % ZOOMS.length;
        const zoom = ZOOMS[this.zoom];
        this.box.style.setProperty('--drawing-zoom', String(zoom));
        this.zoomedArea.classList.toggle('zoomed', zoom > 1);
        const next = ZOOMS[(this.zoom + 1) % ZOOMS.length];
        this.zoomButton.textContent = next === 1 ? 'Fit' : `Enlarge ×${next}`;
    }
}
