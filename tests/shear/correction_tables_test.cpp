// The correction tables and their lookups: end values, the three stop tests
// and the three interpolation forms, to the last bit.
#include "shear/correction_tables.hpp"

#include "support/float_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using morvel::CorrectionPoint;
using morvel::kCorrectionRows;
using morvel::LookupCdc;
using morvel::LookupCe;
using morvel::LookupCpt;

using Lookup = float (*)(float);

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct TableLookup {
    const char* lookup;
    Lookup fn;
    const CorrectionPoint* table;
};
const TableLookup kLookups[] = {{"Ce", LookupCe, morvel::Ce補正},
                                {"Cpt", LookupCpt, morvel::Cpt補正},
                                {"Cdc", LookupCdc, morvel::Cdc補正}};

struct EdgeCase {
    const char* lookup;
    Lookup fn;
    float arg;
    float expected;
};

// Each expected value is the float nearest to the decimal in the comment.
const EdgeCase kEdgeCases[] = {
    {"Ce", LookupCe, 0.0f, 0x1.666666p+0f},       // 1.4
    {"Ce", LookupCe, 299.0f, 0x1.666666p+0f},     // 1.4
    {"Ce", LookupCe, 300.0f, 0x1.666666p+0f},     // 1.4
    {"Ce", LookupCe, 650.0f, 0x1.333334p+0f},     // 1.2
    {"Ce", LookupCe, 1000.0f, 0x1p+0f},           // 1.0
    {"Ce", LookupCe, 2000.0f, 0x1.b33334p-1f},    // 0.85
    {"Ce", LookupCe, 4000.0f, 0x1.4cccccp-1f},    // 0.65
    {"Ce", LookupCe, 7500.0f, 0x1.19999ap-1f},    // 0.55, midway between 5000 and 10000
    {"Ce", LookupCe, 10000.0f, 0x1p-1f},          // 0.5
    {"Ce", LookupCe, 10001.0f, 0x1p-1f},          // 0.5
    {"Ce", LookupCe, 1e30f, 0x1p-1f},             // 0.5
    {"Ce", LookupCe, kNaN, 0x1p-1f},              // 0.5
    {"Cpt", LookupCpt, 0.0f, 0x1.666666p-1f},     // 0.7
    {"Cpt", LookupCpt, 0.05f, 0x1.666666p-1f},    // 0.7
    {"Cpt", LookupCpt, -0.3f, 0x1.666666p-1f},    // 0.7
    {"Cpt", LookupCpt, 0.1f, 0x1.666666p-1f},     // 0.7
    {"Cpt", LookupCpt, 0.15f, 0x1.99999ap-1f},    // 0.8
    {"Cpt", LookupCpt, 0.25f, 0x1.e66666p-1f},    // 0.95
    {"Cpt", LookupCpt, 0.4f, 0x1.19999ap+0f},     // 1.1
    {"Cpt", LookupCpt, 0.75f, 0x1.59999ap+0f},    // 1.35
    {"Cpt", LookupCpt, 1.0f, 0x1.8p+0f},          // 1.5
    {"Cpt", LookupCpt, 1.2f, 0x1.8p+0f},          // 1.5
    {"Cpt", LookupCpt, kNaN, 0x1.8p+0f},          // 1.5
    {"Cdc", LookupCdc, 0.0f, 0x1.99999ap+2f},     // 6.4
    {"Cdc", LookupCdc, 0.25f, 0x1.99999ap+2f},    // 6.4
    {"Cdc", LookupCdc, 0.5f, 0x1.99999ap+2f},     // 6.4
    {"Cdc", LookupCdc, 0.75f, 0x1.4cccccp+2f},    // 5.2
    {"Cdc", LookupCdc, 1.25f, 0x1.ap+1f},         // 3.25
    {"Cdc", LookupCdc, 1.75f, 0x1.066666p+1f},    // 2.05
    {"Cdc", LookupCdc, 2.25f, 0x1.4cccccp+0f},    // 1.3
    {"Cdc", LookupCdc, 2.5f, 0x1p+0f},            // 1.0
    {"Cdc", LookupCdc, 3.0f, 0x1p+0f},            // 1.0
    {"Cdc", LookupCdc, kInf, 0x1p+0f},            // 1.0
    {"Cdc", LookupCdc, kNaN, 0x1p+0f},            // 1.0
};

TEST(CorrectionTables, EdgeCasesGiveTheNearestFloat) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(testing::Message() << c.lookup << "(" << c.arg << ")");
        EXPECT_FLOAT_BITS(c.expected, c.fn(c.arg));
    }
}

// Infinities fall under the end rule (minus infinity below the first row,
// plus infinity above the last); a NaN of either sign stops nowhere and takes
// the last row's y.
TEST(CorrectionTables, InfinitiesAndNanHoldTheEndValues) {
    for (const TableLookup& l : kLookups) {
        SCOPED_TRACE(l.lookup);
        const float first = l.table[0].y;
        const float last = l.table[kCorrectionRows - 1].y;
        EXPECT_FLOAT_BITS(first, l.fn(-kInf));
        EXPECT_FLOAT_BITS(last, l.fn(kInf));
        EXPECT_FLOAT_BITS(last, l.fn(kNaN));
        EXPECT_FLOAT_BITS(last, l.fn(-kNaN));
    }
}

// Every table point gives its row's y exactly, although Cpt and Cdc take a
// table point into the interval above it (their stop test is x > argument)
// and Ce into the interval below (x >= d). For Cdc that means the upper row
// of the next interval is the anchor, so exactness is a property of the
// rounding, not of the form: LookupCdc(0.5) goes through 0.5-1.0 anchored at
// 1.0 and still lands on 6.4, LookupCe(1000) goes through 300-1000.
TEST(CorrectionTables, EveryTablePointGivesItsRowExactly) {
    for (const TableLookup& l : kLookups) {
        for (int i = 0; i < kCorrectionRows; ++i) {
            SCOPED_TRACE(testing::Message() << l.lookup << " row " << i);
            EXPECT_FLOAT_BITS(l.table[i].y, l.fn(l.table[i].x));
        }
    }
    EXPECT_FLOAT_BITS(0x1.99999ap+2f, LookupCdc(0.5f));  // 6.4
    EXPECT_FLOAT_BITS(0x1p+0f, LookupCe(1000.0f));       // 1.0

    // One ulp either side of 0.5 the Cdc lookup is on the neighbouring pieces:
    // held below, interpolated above.
    EXPECT_FLOAT_BITS(0x1.99999ap+2f, LookupCdc(std::nextafter(0.5f, 0.0f)));
    EXPECT_LT(LookupCdc(std::nextafter(0.5f, 1.0f)), 0x1.99999ap+2f);
}

}  // namespace
