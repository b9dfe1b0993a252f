// With x = m 2^e (m < 2^24 an integer) and 2/pi = sum of b_i 2^-i, the bit b_i
// adds m b_i 2^(e-i) to x * 2/pi. Bits with e - i >= 2 add multiples of 4,
// which change neither the quadrant nor the fraction, so the reduction starts
// at bit i0 = max(1, e - 1) and takes a window of L = 256 bits: C, read as an
// integer, times m gives P = m C, and x * 2/pi = P / 2^S (mod 4) with
// S = L + i0 - e - 1 (S = 254 for large x, up to 405 for the smallest
// subnormal). The bits of 2/pi beyond the window add less than
// 2^(24 + e - i0 - L) <= 2^-230 to x * 2/pi.
//
// The fraction f (taken in [-1/2, 1/2) by rounding the quotient to nearest)
// is then converted to a double-word from its leading 128 bits, keeping 106
// of them (relative error below 2^-105), and multiplied by pi/2 (relative
// 5u^2 + u^2). The window's error is relative 2^-230 / |f|; the reduction
// stops the program if |f| < 2^-120 (no float comes near: the closest to a
// multiple of pi/2 leaves |f| far above that), so that error stays below
// 2^-110. Total relative error of r: below 2^-105 + 2^-110 + 6u^2 < 2^-102.
#include "half_pi_reduction.hpp"

#include "reference_constants.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace morvel_exhaustive {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr int kWindowBits = 256;
constexpr int kLimbs = 5;  // P < 2^(24 + 256) fits in 320 bits

// 64 bits of 2/pi starting at bit offset p (bit p + 1 of 2/pi in the top).
u64 TwoOverPiBits(const u64* words, int p) {
    const int w = p / 64;
    const int s = p % 64;
    if (s == 0) return words[w];
    return (words[w] << s) | (words[w + 1] >> (64 - s));
}

bool Bit(const u64* n, int i) { return i < 64 * kLimbs && ((n[i / 64] >> (i % 64)) & 1u) != 0; }

// Clears the bits of index i and above.
void ClearFrom(u64* n, int i) {
    for (int k = 0; k < kLimbs; ++k) {
        if (64 * k >= i) {
            n[k] = 0;
        } else if (64 * k + 64 > i) {
            n[k] &= (u64{1} << (i - 64 * k)) - 1;
        }
    }
}

int TopBit(const u64* n) {
    for (int k = kLimbs - 1; k >= 0; --k) {
        if (n[k] != 0) return 64 * k + 63 - __builtin_clzll(n[k]);
    }
    return -1;
}

// 64 bits of n starting at bit index low (bits below 0 read as zero).
u64 BitsFrom(const u64* n, int low) {
    if (low < 0) return low <= -64 ? 0 : n[0] << -low;
    const int w = low / 64;
    const int s = low % 64;
    if (w >= kLimbs) return 0;
    u64 out = n[w] >> s;
    if (s != 0 && w + 1 < kLimbs) out |= n[w + 1] << (64 - s);
    return out;
}

// 2^k for k in the normal range (-1022 .. 1023), built from its bits.
double PowerOfTwo(int k) {
    const u64 b = static_cast<u64>(k + 1023) << 52;
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

[[noreturn]] void Fail(const char* what, std::uint32_t bits) {
    std::fprintf(stderr, "half-pi reduction: %s for input 0x%08x\n", what,
                 static_cast<unsigned>(bits));
    std::abort();
}

}  // namespace

HalfPiReduction ReduceByHalfPi(std::uint32_t bits) {
    const ReferenceConstants& k = Constants();
    const std::uint32_t field = bits >> 23;
    const u64 m = field == 0 ? (bits & 0x7fffffu) : ((bits & 0x7fffffu) | 0x800000u);
    const int e = field == 0 ? -149 : static_cast<int>(field) - 150;
    const int i0 = e - 1 > 1 ? e - 1 : 1;
    const int shift = kWindowBits + i0 - e - 1;  // S

    // C, least significant limb first, then P = m C.
    u64 c[4];
    for (int j = 0; j < 4; ++j) c[3 - j] = TwoOverPiBits(k.two_over_pi, i0 - 1 + 64 * j);
    u64 p[kLimbs];
    u64 carry = 0;
    for (int j = 0; j < 4; ++j) {
        const u128 t = static_cast<u128>(c[j]) * m + carry;
        p[j] = static_cast<u64>(t);
        carry = static_cast<u64>(t >> 64);
    }
    p[4] = carry;

    int quadrant = (Bit(p, shift) ? 1 : 0) + (Bit(p, shift + 1) ? 2 : 0);
    // Keep the fraction: clear the bits of weight 1 and more.
    ClearFrom(p, shift);
    bool negative = false;
    if (Bit(p, shift - 1)) {
        // f >= 1/2: round the quotient up and take f - 1 = -(2^S - F) / 2^S.
        // Here S <= 280 (P < 2^280), so 2^S - F fits in the limbs.
        negative = true;
        quadrant = (quadrant + 1) & 3;
        u64 one = 1;  // two's complement: ~F + 1, then keep S bits
        for (int j = 0; j < kLimbs; ++j) {
            p[j] = ~p[j] + one;
            one = (one != 0 && p[j] == 0) ? 1 : 0;
        }
        ClearFrom(p, shift);
    }

    const int top = TopBit(p);
    if (top < 0) Fail("zero fraction", bits);
    // |f| = F / 2^S >= 2^(top - S); see the bound above.
    if (top - shift < -120) Fail("fraction below 2^-120", bits);

    // Leading 128 bits T = hi64 2^64 + lo64 of F, F ~ T 2^(top - 127).
    const u64 hi64 = BitsFrom(p, top - 63);
    const u64 lo64 = BitsFrom(p, top - 127);
    const double h53 = static_cast<double>(hi64 >> 11);                              // exact
    const double r53 = static_cast<double>(((hi64 & 0x7ffu) << 42) | (lo64 >> 22));  // exact
    const int scale = top - 127 - shift;
    const DD f = FastTwoSum(h53 * PowerOfTwo(scale + 75), r53 * PowerOfTwo(scale + 22));
    DD r = Multiply(f, k.half_pi);
    if (negative) r = Negate(r);
    return {quadrant, r};
}

}  // namespace morvel_exhaustive
