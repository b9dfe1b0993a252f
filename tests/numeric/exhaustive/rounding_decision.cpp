#include "rounding_decision.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace morvel_exhaustive {
namespace {

std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float FloatFromBits(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The next double away from zero (for finite nonzero d): one unit in the
// last place more in magnitude.
double Outward(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    ++u;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// The double nearest to d on the side of direction (d may be zero).
double NextToward(double d, bool up) {
    if (d == 0) return up ? 0x1p-1074 : -0x1p-1074;
    if ((d > 0) == up) return Outward(d);
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    --u;  // toward zero
    std::memcpy(&d, &u, sizeof d);
    return d;
}

}  // namespace

RoundingDecision DecideRounding(DD v, double relative_bound) {
    const DD a = Abs(v);
    // |f(x)| <= |a| (1 + bound) and |a| <= a.hi (1 + 2^-52), so twice
    // bound * a.hi (exact: a power-of-two scaling) covers bound * |f(x)|.
    const double e = 2 * relative_bound * a.hi;
    // One more step outward moves a correctly rounded sum past the exact one.
    const double lo_tail = NextToward(a.lo - e, false);
    const double hi_tail = NextToward(a.lo + e, true);
    // a.hi + tail is rounded once, so it is RN_double of the interval's end.
    const float lo = static_cast<float>(a.hi + lo_tail);
    const float hi = static_cast<float>(a.hi + hi_tail);
    if (Bits(lo) != Bits(hi)) return {false, 0.0f};
    return {true, v.hi < 0 ? -lo : lo};
}

double DistanceToBoundary(DD v) {
    const DD a = Abs(v);
    // Results are positive finite floats here, so the neighbours are one bit
    // pattern apart.
    const float nearest = static_cast<float>(a.hi);
    std::uint32_t below = Bits(nearest);
    if (static_cast<double>(nearest) > a.hi) --below;
    const double midpoint = (static_cast<double>(FloatFromBits(below)) +
                             static_cast<double>(FloatFromBits(below + 1))) /
                            2;
    // Half an ulp of the midpoint: its exponent field, less 53.
    std::uint64_t m;
    std::memcpy(&m, &midpoint, sizeof m);
    const std::uint64_t half_ulp_bits = ((m >> 52) - 53) << 52;
    double half_ulp;
    std::memcpy(&half_ulp, &half_ulp_bits, sizeof half_ulp);
    const bool below_is_even = (below & 1u) == 0;
    const double boundary = below_is_even ? midpoint + half_ulp : midpoint - half_ulp;
    // a.hi - boundary is exact: both lie within a factor 2 of each other.
    return std::fabs((a.hi - boundary) + a.lo) / a.hi;
}

}  // namespace morvel_exhaustive
