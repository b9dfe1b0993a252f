// The quick paths of sin, cos, tan, asin and atan for several arguments at
// once, written once over a set of vector lanes L and compiled for each
// instruction set that has such a set (wide_paths_sse2.cpp, wide_paths_avx2.cpp).
//
// Each lane performs the scalar quick path's double operations, in the same
// order on the same constants (quick_path_polynomials.hpp), so each lane's
// approximation y is the scalar one, bit for bit, and the error bound argued
// in quick_paths.hpp holds for it. Only the branches differ: every lane
// computes every branch and keeps its own by a select (the reduction of an
// argument below pi/4 gives k = 0 and r = a exactly, what the scalar path's
// shortcut gives). Lanes whose argument is out of the quick path's range
// (NaN, infinities, sin/cos/tan from 2^20, asin from 1) and lanes whose
// rounding is not decided take the scalar full evaluation.
//
// The rounding decision is made on the bits of y (the test is argued in
// quick_path_polynomials.hpp): one conversion to float per lane, for the
// result, and a few integer operations instead of two more conversions.
//
// The including file defines MORVEL_WIDE_TARGET (the instruction set of its
// lanes, as a function attribute, or nothing) and the lane type L, which
// lives in its own unnamed namespace: every instantiation here is then local
// to that file, and no copy compiled for one instruction set can stand in
// for another at link time. This header holds function templates only, for
// that reason.
//
// L provides, for a vector of L::kWidth doubles (L::Doubles):
//   Widen(const float*), NarrowTo(Doubles, float*)   load and store floats
//   Constant(double), FromBits(uint64), LoadDoubles(const double*),
//   LoadBits(const uint64*)
//   Add, Sub, Mul, Div, Sqrt, And, Xor                 IEEE operations, bitwise
//   Less (ordered), NotLess (true if unordered)        full-lane masks
//   Truncate(v)            each lane rounded toward zero (|v| < 2^31)
//   Select(mask, a, b)     a where the mask's sign bit is set, else b
//   ShiftLeft<n>, ShiftRight<n>, AddBits, SubBits   on each lane's 64 bits
//   LookUp(table, entry)   table[entry], entry an integer in each lane's bits
//   LaneBits(mask)         bit k set when lane k's sign bit is set
//   UndecidedLanes(y)      bit k set when the bits of y in lane k do not decide
#ifndef MORVEL_NUMERIC_WIDE_QUICK_KERNELS_HPP
#define MORVEL_NUMERIC_WIDE_QUICK_KERNELS_HPP

#ifndef MORVEL_WIDE_TARGET
#error "define MORVEL_WIDE_TARGET before including wide_quick_kernels.hpp"
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numeric/atan_reduction.hpp"
#include "numeric/quick_path_polynomials.hpp"

namespace morvel {
namespace elementary {
namespace wide {

inline constexpr std::uint64_t kSignBit64 = 0x8000000000000000u;

// sin and cos of the remainder of a = |x| modulo pi/2, and the rounding
// shift's sum k + 1.5 2^52, whose two lowest bits are those of the quadrant
// count k (0 <= k < 2^20 in the lanes that are kept).
template <class L>
struct WideSinCos {
    typename L::Doubles sin;
    typename L::Doubles cos;
    typename L::Doubles shiftedK;
};

template <class L>
MORVEL_WIDE_TARGET inline WideSinCos<L> WideSinCosOfRemainder(typename L::Doubles a) {
    using namespace quick;
    using D = typename L::Doubles;
    const D shiftedK = L::Add(L::Mul(a, L::Constant(kTwoOverPi)), L::Constant(kRoundingShift));
    const D k = L::Sub(shiftedK, L::Constant(kRoundingShift));
    const D r = L::Sub(L::Sub(L::Sub(a, L::Mul(k, L::Constant(kPiOverTwoPart1))),
                              L::Mul(k, L::Constant(kPiOverTwoPart2))),
                       L::Mul(k, L::Constant(kPiOverTwoPart3)));
    const D z = L::Mul(r, r);
    const D z2 = L::Mul(z, z);
    const D s = L::Add(L::Add(L::Constant(kSin[0]), L::Mul(z, L::Constant(kSin[1]))),
                       L::Mul(z2, L::Add(L::Constant(kSin[2]), L::Mul(z, L::Constant(kSin[3])))));
    const D c = L::Add(L::Add(L::Constant(kCos[0]), L::Mul(z, L::Constant(kCos[1]))),
                       L::Mul(z2, L::Add(L::Constant(kCos[2]), L::Mul(z, L::Constant(kCos[3])))));
    const D sinR = L::Add(r, L::Mul(L::Mul(r, z), s));
    const D cosR = L::Add(L::Sub(L::Constant(1.0), L::Mul(L::Constant(0.5), z)), L::Mul(z2, c));
    return {sinR, cosR, shiftedK};
}

// The float lanes as doubles, split into magnitude and sign.
template <class L>
struct WideArgument {
    typename L::Doubles value;
    typename L::Doubles magnitude;
    typename L::Doubles sign;  // the sign bit alone
};

template <class L>
MORVEL_WIDE_TARGET inline WideArgument<L> WidenArgument(const float* x) {
    const typename L::Doubles value = L::Widen(x);
    const typename L::Doubles sign = L::And(value, L::FromBits(kSignBit64));
    return {value, L::Xor(value, sign), sign};
}

// Stores the lanes' floats; returns the lanes that need the full evaluation.
template <class L>
MORVEL_WIDE_TARGET inline unsigned Finish(typename L::Doubles y, typename L::Doubles outOfRange,
                                          float* result) {
    L::NarrowTo(y, result);
    return L::LaneBits(outOfRange) | L::UndecidedLanes(y);
}

// Below 2^-12 the result is the argument itself (sin, tan, asin, atan) or 1
// (cos); its double has no bits below the float's, so the decision passes.
template <class L>
MORVEL_WIDE_TARGET inline typename L::Doubles IsTiny(typename L::Doubles magnitude) {
    return L::Less(magnitude, L::Constant(0x1p-12));
}

template <class L>
MORVEL_WIDE_TARGET inline typename L::Doubles IsBeyondReduction(typename L::Doubles magnitude) {
    return L::NotLess(magnitude, L::Constant(0x1p20));  // NaN included
}

template <class L>
MORVEL_WIDE_TARGET unsigned WideSin(const float* x, float* result) {
    using D = typename L::Doubles;
    const WideArgument<L> arg = WidenArgument<L>(x);
    const WideSinCos<L> t = WideSinCosOfRemainder<L>(arg.magnitude);
    // sin(r + q pi/2) is sin r, cos r, -sin r, -cos r; then the sign of x.
    D y = L::Select(L::template ShiftLeft<63>(t.shiftedK), t.cos, t.sin);
    const D flip =
        L::And(L::Xor(L::template ShiftLeft<62>(t.shiftedK), arg.sign), L::FromBits(kSignBit64));
    y = L::Xor(y, flip);
    y = L::Select(IsTiny<L>(arg.magnitude), arg.value, y);
    return Finish<L>(y, IsBeyondReduction<L>(arg.magnitude), result);
}

template <class L>
MORVEL_WIDE_TARGET unsigned WideCos(const float* x, float* result) {
    using D = typename L::Doubles;
    const WideArgument<L> arg = WidenArgument<L>(x);
    const WideSinCos<L> t = WideSinCosOfRemainder<L>(arg.magnitude);
    // cos(r + q pi/2) is cos r, -sin r, -cos r, sin r: negated when bit 1 of
    // q + 1, which is bit 1 of q xor bit 0, is set.
    D y = L::Select(L::template ShiftLeft<63>(t.shiftedK), t.sin, t.cos);
    const D flip =
        L::And(L::Xor(L::template ShiftLeft<62>(t.shiftedK), L::template ShiftLeft<63>(t.shiftedK)),
               L::FromBits(kSignBit64));
    y = L::Xor(y, flip);
    y = L::Select(IsTiny<L>(arg.magnitude), L::Constant(1.0), y);
    return Finish<L>(y, IsBeyondReduction<L>(arg.magnitude), result);
}

template <class L>
MORVEL_WIDE_TARGET unsigned WideTan(const float* x, float* result) {
    using D = typename L::Doubles;
    const WideArgument<L> arg = WidenArgument<L>(x);
    const WideSinCos<L> t = WideSinCosOfRemainder<L>(arg.magnitude);
    // tan r for even q, -(cos r / sin r) for odd q: one division of the
    // selected terms, then the sign (negation is exact, so -(c / s) and the
    // negated quotient are the same double).
    const D odd = L::template ShiftLeft<63>(t.shiftedK);
    D y = L::Div(L::Select(odd, t.cos, t.sin), L::Select(odd, t.sin, t.cos));
    y = L::Xor(y, L::And(L::Xor(odd, arg.sign), L::FromBits(kSignBit64)));
    y = L::Select(IsTiny<L>(arg.magnitude), arg.value, y);
    return Finish<L>(y, IsBeyondReduction<L>(arg.magnitude), result);
}

// kAsin[i] + z kAsin[i + 1], one pair of Estrin's scheme.
template <class L>
MORVEL_WIDE_TARGET inline typename L::Doubles AsinPair(typename L::Doubles z, int i) {
    return L::Add(L::Constant(quick::kAsin[i]), L::Mul(z, L::Constant(quick::kAsin[i + 1])));
}

template <class L>
MORVEL_WIDE_TARGET unsigned WideAsin(const float* x, float* result) {
    using namespace quick;
    using D = typename L::Doubles;
    const WideArgument<L> arg = WidenArgument<L>(x);
    const D a = arg.magnitude;
    const D nearOne = L::Less(L::Constant(0.5), a);
    const D one = L::Constant(1.0);
    // Beyond 1 the square root sees a negative z and gives a NaN that no
    // lane keeps.
    const D z = L::Select(nearOne, L::Mul(L::Sub(one, a), L::Constant(0.5)), L::Mul(a, a));
    const D s = L::Select(nearOne, L::Sqrt(z), a);
    const D z2 = L::Mul(z, z);
    const D z4 = L::Mul(z2, z2);
    const D p = L::Add(L::Add(AsinPair<L>(z, 0), L::Mul(z2, AsinPair<L>(z, 2))),
                       L::Mul(z4, L::Add(AsinPair<L>(z, 4), L::Mul(z2, AsinPair<L>(z, 6)))));
    const D asinS = L::Add(s, L::Mul(L::Mul(s, z), p));
    D y = L::Select(nearOne, L::Sub(L::Constant(kHalfPi), L::Mul(L::Constant(2.0), asinS)), asinS);
    y = L::Xor(y, arg.sign);
    y = L::Select(IsTiny<L>(a), arg.value, y);
    return Finish<L>(y, L::NotLess(a, one), result);
}

// The reduction of atan (atan_reduction.hpp) as one table for the lanes:
// entries 0 to 8 for a <= 1 (the nearest eighth i), 9 to 40 for 1 < a < 16
// (by octave and eighth of an octave, the table's choice of i), 41 from 16
// on (i = 0). Each entry holds c = i / 8 and the base atan c, or
// pi/2 - atan c above 1.
struct AtanLaneTable {
    double c[42];
    double base[42];
};

constexpr AtanLaneTable MakeAtanLaneTable() {
    AtanLaneTable t{};
    for (int i = 0; i <= 8; ++i) {
        t.c[i] = i * 0.125;
        t.base[i] = kAtanOfEighths[i].high;
    }
    for (int bucket = 0; bucket < 32; ++bucket) {
        const int i = kEighthNearInverse[bucket];
        t.c[9 + bucket] = i * 0.125;
        t.base[9 + bucket] = kAtanComplementOfEighths[i].high;
    }
    t.c[41] = 0.0;
    t.base[41] = kAtanComplementOfEighths[0].high;
    return t;
}

inline constexpr AtanLaneTable kAtanLaneTable = MakeAtanLaneTable();

// Each lane's entry of kAtanLaneTable as an integer in its 64 bits, always
// within the table (lanes that are not kept get some entry).
template <class L>
MORVEL_WIDE_TARGET inline typename L::Doubles AtanLaneEntry(typename L::Doubles a,
                                                            typename L::Doubles aboveOne) {
    using D = typename L::Doubles;
    // Up to 1: trunc(8 a + 1/2), exact, moved to the low bits by adding 2^52.
    const D nearest = L::Truncate(L::Add(L::Mul(a, L::Constant(8.0)), L::Constant(0.5)));
    const D nearestEntry = L::And(L::Add(nearest, L::Constant(0x1p52)), L::FromBits(0xF));
    // 1 < a < 16: the biased exponent and top three fraction bits of a,
    // less those of 1, are the octave and eighth, as for the float a.
    const D bucket =
        L::And(L::SubBits(L::template ShiftRight<49>(a), L::FromBits(0x1FF8)), L::FromBits(31));
    const D bucketEntry = L::AddBits(bucket, L::FromBits(9));
    const D fromSixteen = L::NotLess(a, L::Constant(16.0));
    return L::Select(aboveOne, L::Select(fromSixteen, L::FromBits(41), bucketEntry), nearestEntry);
}

template <class L>
MORVEL_WIDE_TARGET unsigned WideAtan(const float* x, float* result) {
    using namespace quick;
    using D = typename L::Doubles;
    const WideArgument<L> arg = WidenArgument<L>(x);
    const D a = arg.magnitude;
    const D one = L::Constant(1.0);
    const D inverted = L::Less(one, a);
    const D entry = AtanLaneEntry<L>(a, inverted);
    const D c = L::LookUp(kAtanLaneTable.c, entry);
    // t = (a - c) / (1 + a c) up to 1, (1 - c a) / (a + c) above (which is
    // 1 / a exactly where c = 0).
    const D numerator = L::Select(inverted, L::Sub(one, L::Mul(c, a)), L::Sub(a, c));
    const D denominator = L::Select(inverted, L::Add(a, c), L::Add(one, L::Mul(a, c)));
    const D t = L::Div(numerator, denominator);
    const D z = L::Mul(t, t);
    const D atanT = L::Add(
        t,
        L::Mul(L::Mul(t, z),
               L::Add(L::Constant(kAtan[0]),
                      L::Mul(z, L::Add(L::Constant(kAtan[1]), L::Mul(z, L::Constant(kAtan[2])))))));
    // base - atan t is base + (-atan t), the same double.
    const D signedAtanT = L::Xor(atanT, L::And(inverted, L::FromBits(kSignBit64)));
    D y = L::Add(L::LookUp(kAtanLaneTable.base, entry), signedAtanT);
    y = L::Xor(y, arg.sign);
    y = L::Select(IsTiny<L>(a), arg.value, y);
    return Finish<L>(y, L::NotLess(a, L::Constant(0x1p128)), result);  // infinities, NaN
}

// f over count floats, kWidth at a time: the lanes' quick path, then the
// full evaluation for each lane it leaves. Whole groups are read and written
// in place (x and result must not overlap); the last, partial group goes
// through a copy padded with zeros (a tiny argument, decided at once).
template <class L, unsigned (*Lanes)(const float*, float*), float (*Full)(float)>
MORVEL_WIDE_TARGET inline void EvaluateGroup(const float* x, float* result) {
    unsigned undecided = Lanes(x, result);
    while (undecided != 0) {
        const unsigned k = static_cast<unsigned>(__builtin_ctz(undecided));
        result[k] = Full(x[k]);
        undecided &= undecided - 1u;
    }
}

template <class L, unsigned (*Lanes)(const float*, float*), float (*Full)(float)>
MORVEL_WIDE_TARGET void ForEach(const float* x, float* result, std::size_t count) {
    constexpr std::size_t kWidth = static_cast<std::size_t>(L::kWidth);
    std::size_t i = 0;
    for (; i + kWidth <= count; i += kWidth) {
        EvaluateGroup<L, Lanes, Full>(x + i, result + i);
    }
    if (i < count) {
        const std::size_t n = count - i;
        alignas(32) float in[kWidth] = {};
        alignas(32) float out[kWidth];
        for (std::size_t k = 0; k < n; ++k) in[k] = x[i + k];
        EvaluateGroup<L, Lanes, Full>(in, out);
        for (std::size_t k = 0; k < n; ++k) result[i + k] = out[k];
    }
}

}  // namespace wide
}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_WIDE_QUICK_KERNELS_HPP
