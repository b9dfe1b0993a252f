// Shared pieces of the trial-wedge tests: running KusabiWeight the way a host
// does and through the internal library, and an independent double-precision
// geometry of wedge figures to check the closed-form areas against.
#ifndef MORVEL_TESTS_EARTH_WEDGE_TEST_SUPPORT_HPP
#define MORVEL_TESTS_EARTH_WEDGE_TEST_SUPPORT_HPP

#include "MorvelDLL.h"
#include "numeric/numeric_rules.hpp"
#include "earth/wedge_weights.hpp"

#include "support/float_bits.hpp"
#include "support/host_records.hpp"
#include "support/loaded_library.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace wedge_test {

// Whole degrees as the library forms them: k * (pi / 180), pi / 180 being
// 0x1.1df46ap-6 (0.0174532924).
inline float Degrees(int k) { return static_cast<float>(k) * 0x1.1df46ap-6f; }

struct WedgeResult {
    std::vector<WedgeRecord> outer;
    std::vector<WedgeRecord> inner;
    InnerWedgeInfo info;
};

inline bool SameBytes(const void* a, const void* b, std::size_t n) {
    return std::memcmp(a, b, n) == 0;
}

// KusabiWeight through the loaded library, with every record in a block of
// exactly its size, and through the internal function; the two must agree
// byte for byte. count is passed as the whole argument word (garbage upper
// bits allowed); countRecords is how many records the arrays hold.
inline WedgeResult RunWedges(const WallRecord& wall, int32_t slopeFlag, int32_t countWord,
                             std::size_t countRecords, const BackShape& shape,
                             const InnerWedgeInfo& infoBefore = InnerWedgeInfo{}) {
    using morvel_test::ExactRecords;
    ExactRecords<WallRecord> hostWall(1, wall);
    ExactRecords<BackShape> hostShape(1, shape);
    ExactRecords<WedgeRecord> outer(countRecords);
    ExactRecords<WedgeRecord> inner(countRecords);
    ExactRecords<InnerWedgeInfo> info(1, infoBefore);
    EXPECT_EQ(1, morvel_test::LoadedLibrary::Get().KusabiWeight(
                     hostWall.get(), slopeFlag, countWord, hostShape.get(), outer.get(),
                     inner.get(), info.get()));

    WedgeResult r;
    r.outer.assign(outer.get(), outer.get() + countRecords);
    r.inner.assign(inner.get(), inner.get() + countRecords);
    r.info = info[0];

    std::vector<WedgeRecord> outer2(countRecords), inner2(countRecords);
    InnerWedgeInfo info2 = infoBefore;
    morvel::ComputeWedgeWeights(wall, morvel::FlagIsSet(morvel::LowSigned16(slopeFlag)),
                                morvel::LowSigned16(countWord), shape, outer2.data(),
                                inner2.data(), info2);
    if (countRecords > 0) {
        EXPECT_TRUE(SameBytes(r.outer.data(), outer2.data(), countRecords * sizeof(WedgeRecord)))
            << "outer family differs between the loaded and the internal library";
        EXPECT_TRUE(SameBytes(r.inner.data(), inner2.data(), countRecords * sizeof(WedgeRecord)))
            << "inner family differs between the loaded and the internal library";
    }
    EXPECT_FLOAT_BITS(r.info.StemThrust, info2.StemThrust);
    return r;
}

// The wall of the backfill-geometry cases: WallHeight 6, StemHeight 5.4 on a
// footing 0.6 thick at the stem (so the stem back face is straight from the
// footing top to the wall top), BackBatter 0.02, HeelLength 2.5 (BackDistance
// 2.608), a slope 2 high of 1 : gradient, FrictionAngle 30, Cohesion 10,
// UnitWeight 19, Surcharge 10 acting on the inner family too. Gradient 2 puts
// the crest behind the virtual back face, gradient 1 in front of it.
inline WallRecord ChainWall(float gradient) {
    WallRecord w = morvel_test::BlankWall();
    w.WallHeight = 6.0f;
    w.StemHeight = 5.4f;
    w.ToeEndThickness = 0.4f;
    w.ToeHaunch = 0.2f;
    w.BackBatter = 0.02f;
    w.HeelLength = 2.5f;
    w.SlopeHeight = 2.0f;
    w.SlopeGradient = gradient;
    w.FrictionAngle = 30.0f;
    w.Cohesion = 10.0f;
    w.UnitWeight = 19.0f;
    w.Surcharge = 10.0f;
    w.SurchargeOn = -1;
    return w;
}

// The BackShape HaimenKeijo gives the wall, as the first step of the chain.
inline BackShape ShapeFor(const WallRecord& wall, int32_t slopeFlag) {
    morvel_test::ExactRecords<WallRecord> host(1, wall);
    morvel_test::ExactRecords<BackShape> shape;
    morvel_test::LoadedLibrary::Get().HaimenKeijo(host.get(), slopeFlag, shape.get());
    return shape[0];
}

// A BackShape holding only what KusabiWeight reads.
inline BackShape ShapeOf(float outerFrom, float innerFrom, float crackDepth, float backDistance) {
    BackShape s{};
    s.OuterFrom = outerFrom;
    s.InnerFrom = innerFrom;
    s.CrackDepth = crackDepth;
    s.BackDistance = backDistance;
    return s;
}

// --- Independent geometry, in double precision. ---------------------------
// A section with x measured from the heel bottom along the family's direction
// (away from the wall for the outer family, towards it for the inner) and y
// upward. Slip planes leave the origin at angle omega.

struct Point {
    double x, y;
};

inline double PolygonArea(const std::vector<Point>& p) {
    double twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0;
}

// A ground surface through the given vertices (increasing x), level beyond
// the last one.
struct Ground {
    std::vector<Point> v;
    double At(double x) const {
        for (std::size_t i = 0; i + 1 < v.size(); ++i) {
            if (x <= v[i + 1].x) {
                const double t = (x - v[i].x) / (v[i + 1].x - v[i].x);
                return v[i].y + t * (v[i + 1].y - v[i].y);
            }
        }
        return v.back().y;
    }
};

// A wedge figure: the slip plane from the origin up to the point where it lies
// `depth` below the ground, the crack from there up to the ground, the ground
// back to its first vertex, and the straight back side from there to the
// origin.
struct Figure {
    double area;        // of the polygon
    double slipLength;  // origin to the foot of the crack
    double crackX;      // x of the crack
};

inline Figure WedgeFigure(const Ground& g, double omega, double depth) {
    const double t = std::tan(omega);
    // The first x past the first vertex where ground - slip falls to depth;
    // the clearance is linear on each segment.
    auto clearance = [&](double x) { return g.At(x) - x * t - depth; };
    // A bounded scan: a plane that never comes to crack depth (omega at or
    // past 90 degrees) gives a NaN figure, never a hang.
    const double nan = std::nan("");
    double lo = g.v.front().x;
    double hi = lo;
    std::size_t next = 1;
    for (;; ++next) {
        if (next > g.v.size() + 1) return {nan, nan, nan};
        hi = next < g.v.size() ? g.v[next].x : lo + 1e6;
        if (clearance(hi) <= 0.0) break;
        lo = hi;
    }
    const double xc = lo + (hi - lo) * clearance(lo) / (clearance(lo) - clearance(hi));
    std::vector<Point> poly{{0.0, 0.0}};
    for (std::size_t i = 0; i < g.v.size() && g.v[i].x < xc; ++i) poly.push_back(g.v[i]);
    poly.push_back({xc, g.At(xc)});
    poly.push_back({xc, xc * t});
    return {PolygonArea(poly), std::hypot(xc, xc * t), xc};
}

// Relative agreement of a float result with the double geometry: the float
// formulas round a dozen times, so a few ulps of relative error is expected;
// a wrong term or grouping is off by far more.
inline testing::AssertionResult CloseTo(double expected, float actual, double rel = 2e-6) {
    const double a = static_cast<double>(actual);
    if (std::fabs(a - expected) <= rel * std::fabs(expected)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << a << ", geometry gives " << expected;
}

}  // namespace wedge_test

#endif  // MORVEL_TESTS_EARTH_WEDGE_TEST_SUPPORT_HPP
