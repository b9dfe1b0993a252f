#include "shear/correction_tables.hpp"

namespace morvel {

namespace {

// The row at which a lookup's search stops, kCorrectionRows when none does.
// Each stop test is written so that a comparison with NaN is false: a NaN
// argument stops nowhere and ends above the table, at the last row's y.
int FirstRowAtOrAbove(const CorrectionPoint (&table)[kCorrectionRows], float arg) {
    int i = 0;
    while (i < kCorrectionRows && !(table[i].x >= arg)) ++i;
    return i;
}

int FirstRowAbove(const CorrectionPoint (&table)[kCorrectionRows], float arg) {
    int i = 0;
    while (i < kCorrectionRows && !(table[i].x > arg)) ++i;
    return i;
}

}  // namespace

// Each lookup writes the line through rows i-1 and i in its own form: the
// same line, but a different anchor row and different signs of the two
// differences, and so a different last bit between table points. Every form
// divides first, then scales by the distance from the anchor, then adds the
// anchor's y, each step rounded to float.

float LookupCe(float d) {
    const CorrectionPoint (&t)[kCorrectionRows] = Ce補正;
    const int i = FirstRowAtOrAbove(t, d);
    if (i == 0) return t[0].y;
    if (i == kCorrectionRows) return t[kCorrectionRows - 1].y;
    const float slope = (t[i - 1].y - t[i].y) / (t[i].x - t[i - 1].x);
    return ((t[i].x - d) * slope) + t[i].y;
}

float LookupCpt(float pt) {
    const CorrectionPoint (&t)[kCorrectionRows] = Cpt補正;
    const int i = FirstRowAbove(t, pt);
    if (i == 0) return t[0].y;
    if (i == kCorrectionRows) return t[kCorrectionRows - 1].y;
    const float slope = (t[i].y - t[i - 1].y) / (t[i].x - t[i - 1].x);
    return ((pt - t[i - 1].x) * slope) + t[i - 1].y;
}

float LookupCdc(float r) {
    const CorrectionPoint (&t)[kCorrectionRows] = Cdc補正;
    const int i = FirstRowAbove(t, r);
    if (i == 0) return t[0].y;
    if (i == kCorrectionRows) return t[kCorrectionRows - 1].y;
    const float slope = (t[i - 1].y - t[i].y) / (t[i - 1].x - t[i].x);
    return ((r - t[i].x) * slope) + t[i].y;
}

}  // namespace morvel
