// Double-double arithmetic for the reference evaluation: a value is the
// unevaluated sum hi + lo of two doubles with |lo| <= ulp(hi) / 2.
//
// The operations are the classical error-free transforms and the double-word
// algorithms analysed by Joldes, Muller and Popescu ("Tight and rigorous error
// bounds for basic building blocks of double-word arithmetic", ACM TOMS 44,
// 2017). With u = 2^-53 and round to nearest, their relative error bounds are
// quoted at each function; the reference evaluation rounds every one of them
// up to kOpBound = 16 u^2 = 2^-102, so that a single figure per operation
// enters its error budget.
//
// The bounds hold while no intermediate result underflows. The reference
// evaluation stays far above the underflow threshold for every float input
// (its smallest quantities are near 2^-149 * 2^-106); where a higher-order
// term of a series underflows, the absolute error is at most 2^-1074 per
// operation, negligible against results of at least 2^-150 (relative 2^-920).
//
// Every product's error term comes from std::fma, which is exact on every
// IEEE platform whether or not the processor has the instruction; this
// translation unit must be compiled without contraction (-ffp-contract=off),
// or the compiler could fuse the a*b that TwoProduct subtracts from.
#ifndef MORVEL_EXHAUSTIVE_DOUBLE_DOUBLE_HPP
#define MORVEL_EXHAUSTIVE_DOUBLE_DOUBLE_HPP

#include <cmath>

namespace morvel_exhaustive {

struct DD {
    double hi;
    double lo;
};

// 16 u^2: an upper bound of the relative error of every operation below.
constexpr double kOpBound = 0x1p-102;

// s + e == a + b exactly (Knuth's TwoSum).
inline DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// s + e == a + b exactly, provided a == 0 or the exponent of a is at least
// that of b (Dekker's Fast2Sum).
inline DD FastTwoSum(double a, double b) {
    const double s = a + b;
    const double e = b - (s - a);
    return {s, e};
}

// p + e == a * b exactly (no underflow).
inline DD TwoProduct(double a, double b) {
    const double p = a * b;
    const double e = std::fma(a, b, -p);
    return {p, e};
}

inline DD Negate(DD x) { return {-x.hi, -x.lo}; }

inline DD Abs(DD x) { return x.hi < 0 ? Negate(x) : x; }

// Double-word plus double (their Algorithm 4): relative error <= 2 u^2.
inline DD Add(DD x, double y) {
    const DD s = TwoSum(x.hi, y);
    const double v = x.lo + s.lo;
    return FastTwoSum(s.hi, v);
}

// Double-word plus double-word, the accurate variant (Algorithm 6): relative
// error <= 3 u^2 / (1 - 4u), also when the operands have opposite signs.
inline DD Add(DD x, DD y) {
    const DD s = TwoSum(x.hi, y.hi);
    const DD t = TwoSum(x.lo, y.lo);
    const double c = s.lo + t.hi;
    const DD v = FastTwoSum(s.hi, c);
    const double w = t.lo + v.lo;
    return FastTwoSum(v.hi, w);
}

inline DD Subtract(DD x, DD y) { return Add(x, Negate(y)); }

// Double-word times double (Algorithm 9): relative error <= 2 u^2.
inline DD Multiply(DD x, double y) {
    const DD c = TwoProduct(x.hi, y);
    const double cl3 = std::fma(x.lo, y, c.lo);
    return FastTwoSum(c.hi, cl3);
}

// Double-word times double-word (Algorithm 12): relative error <= 5 u^2.
inline DD Multiply(DD x, DD y) {
    const DD c = TwoProduct(x.hi, y.hi);
    const double tl0 = x.lo * y.lo;
    const double tl1 = std::fma(x.hi, y.lo, tl0);
    const double cl2 = std::fma(x.lo, y.hi, tl1);
    const double cl3 = c.lo + cl2;
    return FastTwoSum(c.hi, cl3);
}

// Double-word divided by double-word by one correction step. q1 = RN(xh/yh)
// is within 3u of x/y, so the remainder x - q1*y is below 3u|x|; it is formed
// in double-word with an absolute error below 2u^2 |x| (1 + 4u) (the product's
// 2u^2, the sum's 3u^2 of a remainder that small). q2 = RN(rh / yh) is within
// 3u of remainder / y (dropping rl, dropping yl, the division), an absolute
// 9u^2 |x/y|. q1 + q2 is renormalised exactly. Relative error below 11 u^2.
inline DD Divide(DD x, DD y) {
    const double q1 = x.hi / y.hi;
    const DD r = Subtract(x, Multiply(y, q1));
    const double q2 = r.hi / y.hi;
    return FastTwoSum(q1, q2);
}

// Square root of a nonnegative double-word. s = RN(sqrt(ah)); ah - s^2 is
// exact in one fma (the remainder of a correctly rounded square root is a
// double), and with E = a - s^2 (|E| <= 3u s^2),
// sqrt(a) = s + E/(2s) - E^2/(8 s^3) + ...: the dropped quadratic term is below
// 1.2 u^2 s, rounding E + al below 1.5 u^2 s after the division, rounding the
// division another 1.5 u^2 s. Relative error below 4.2 u^2. Zero gives zero.
inline DD SquareRoot(DD a) {
    if (a.hi == 0) return {0, 0};
    const double s = std::sqrt(a.hi);
    const double e = std::fma(-s, s, a.hi) + a.lo;
    return FastTwoSum(s, e / (2 * s));
}

inline double ToDouble(DD x) { return x.hi + x.lo; }

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_DOUBLE_DOUBLE_HPP
