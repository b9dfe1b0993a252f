#include "reference_oracle.hpp"

#include <cstring>
#include <limits>

#include "float_bit_pattern.hpp"
#include "mpfr_reference.hpp"
#include "rounding_decision.hpp"

namespace morvel_exhaustive {
namespace {

constexpr std::uint32_t kSignBit = 0x80000000u;
constexpr std::uint32_t kInfinityBits = 0x7f800000u;
constexpr std::uint32_t kOneBits = 0x3f800000u;
constexpr std::uint32_t kQuietBit = 0x00400000u;
// pi/2 rounded to double, then to float: atan(+inf).
constexpr std::uint32_t kHalfPiBits = 0x3fc90fdbu;

ExpectedPair Special(std::uint32_t positive, std::uint32_t negative) {
    return {positive, negative, OraclePath::kSpecial, std::numeric_limits<double>::infinity()};
}

}  // namespace

ExpectedPair Expected(Function f, std::uint32_t abs_bits) {
    const bool odd = Info(f).odd;
    if (abs_bits > kInfinityBits) {
        // A NaN comes back quieted with its sign and payload, as x86 hardware
        // passes a NaN operand through.
        return Special(abs_bits | kQuietBit, abs_bits | kSignBit | kQuietBit);
    }
    if (abs_bits == kInfinityBits) {
        if (f == Function::kAtan) return Special(kHalfPiBits, kHalfPiBits | kSignBit);
        return Special(kDefaultNaN, kDefaultNaN);
    }
    if (abs_bits == 0) {
        if (f == Function::kCos) return Special(kOneBits, kOneBits);
        return Special(0, kSignBit);  // the sign of zero is kept
    }
    if (f == Function::kAsin && abs_bits > kOneBits) return Special(kDefaultNaN, kDefaultNaN);

    // Three tiers, each deciding what the one before could not: double,
    // double-word, MPFR.
    ExpectedPair e{};
    float value;
    const RoundingDecision quick =
        DecideRounding({QuickReference(f, abs_bits), 0}, kQuickDecisionBound);
    if (quick.decided) {
        value = quick.value;
        e.path = OraclePath::kQuick;
        e.distance = kQuickDecisionBound / 2;
    } else {
        const DD v = FastReference(f, abs_bits);
        const RoundingDecision d = DecideRounding(v, kDecisionBound);
        if (d.decided) {
            value = d.value;
            e.path = OraclePath::kFast;
            e.distance = DistanceToBoundary(v);
        } else {
            const float x = FromBits(abs_bits);
            value = MpfrRounded(f, x);
            e.path = OraclePath::kMpfr;
            e.distance = DistanceToBoundary(MpfrDoubleWord(f, x));
        }
    }
    e.positive = Bits(value);
    e.negative = odd ? e.positive ^ kSignBit : e.positive;
    return e;
}

std::uint32_t ExpectedBits(Function f, std::uint32_t bits) {
    const ExpectedPair e = Expected(f, bits & ~kSignBit);
    return (bits & kSignBit) != 0 ? e.negative : e.positive;
}

}  // namespace morvel_exhaustive
