// The typing both page benchmarks measure: a quick typist (60 ms a key)
// selecting a field and typing a new value into it, through five fields of
// each bundled example, over and over.

export const EXAMPLES = ['cantilever-wall.json', 'cantilever-wall-seismic.json'];

const TYPED = [['HeelLength', ['3.15', '2.8', '3.4']], ['FrictionAngle', ['32.5', '30']], ['ToeLength', ['1.05', '1.2']],
    ['WallHeight', ['6.25', '6.0']], ['Surcharge', ['12.5', '10']]];

// Types at least `keys` keys into the page; `pause`: ms to wait after each
// value before the next field is clicked (0: at once).
export async function typeValues(page, { keys, pause = 0 }) {
    let typed = 0;
    while (typed < keys) {
        for (const [field, values] of TYPED) {
            for (const value of values) {
                await page.click(`input[name="${field}"]`, { clickCount: 3 });
                await page.keyboard.type(value, { delay: 60 });
                typed += value.length;
                if (pause > 0) await page.waitForTimeout(pause);
            }
        }
    }
}
