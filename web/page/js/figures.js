// Figures as morvel-wall's text report prints them: a fixed number of
// decimals, rounded from the exact binary value of the result (ties to even,
// as C's "%.*f" and to_chars do), and a result that rounds to zero printed
// without its sign. A residue of the arithmetic (PV = -0.0000038 kN/m over a
// level backfill) then reads 0.00, as on the printed report, and the page and
// the report never disagree in the last digit shown.
//
// The --json report writes each result as the shortest decimal that reads
// back as it: a double-precision result (the stability checks) as a double,
// a single-precision one (the thrust, the wedges, the factors) as a float, so
// the latter is narrowed back to its float before it is rounded, as the
// report rounds the float itself.

const bits = new DataView(new ArrayBuffer(8));

function nonFinite(value) {
    if (Number.isNaN(value)) return 'NaN';
    return value > 0 ? 'Infinity' : '-Infinity';
}

// The double `value` to `decimals` places. Exact: |value| is m × 2^e with
// integers m and e, so |value| × 10^decimals is a fraction of integers whose
// rounding BigInt works out without a rounding of its own.
export function fixedText(value, decimals) {
    if (!Number.isFinite(value)) return nonFinite(value);
    bits.setFloat64(0, value);
    const high = bits.getUint32(0);
    const biased = (high >>> 20) & 0x7ff;
    let mantissa = (BigInt(high & 0xfffff) << 32n) | BigInt(bits.getUint32(4));
    if (biased !== 0) mantissa |= 1n << 52n;
    const exponent = (biased === 0 ? 1 : biased) - 1075;
    const scale = 10n ** BigInt(decimals);
    let scaled;
    if (exponent >= 0) {
        scaled = (mantissa << BigInt(exponent)) * scale;
    } else {
        const shift = BigInt(-exponent);
        const numerator = mantissa * scale;
        scaled = numerator >> shift;
        const remainder = numerator - (scaled << shift);
        const half = 1n << (shift - 1n);
        if (remainder > half || (remainder === half && (scaled & 1n) === 1n)) scaled += 1n;
    }
    const digits = scaled.toString().padStart(decimals + 1, '0');
    const text = decimals > 0 ? `${digits.slice(0, -decimals)}.${digits.slice(-decimals)}` : digits;
    // "-0.00" is no result: the sign of something that rounds to zero goes.
    return high >>> 31 && scaled !== 0n ? `-${text}` : text;
}

// The report writes a number that is not finite as a string ("NaN").
const isText = (value) => typeof value === 'string';

// A double-precision result of the report; a dash where it has none (null).
export function fixed(value, decimals) {
    if (value === null || value === undefined) return '—';
    return isText(value) ? value : fixedText(value, decimals);
}

// A single-precision result of the report, rounded as the float it is.
export function fixedSingle(value, decimals) {
    if (value === null || value === undefined) return '—';
    return isText(value) ? value : fixedText(Math.fround(value), decimals);
}

// A single-precision angle in radians, in degrees, as the report turns it:
// the float widened to double, times the double 180/π.
export function degreesSingle(radians, decimals) {
    if (radians === null || radians === undefined) return '—';
    if (isText(radians)) return radians;
    return fixedText(Math.fround(radians) * (180 / Math.PI), decimals);
}
