// Error analysis. u = 2^-53; every double-word operation's relative error is
// quoted in double_double.hpp. An error "relative to the argument" is a
// perturbation of the argument, and what it does to the result follows from
// the function's condition number.
//
// Series. Horner in z = t^2, with the coefficients whose terms stay below
// 2^-50 of the sum evaluated in double (their rounding is then below 2^-100
// of the sum, in practice far below) and the leading ones in double-word.
// Each step is acc = c_n + z * acc with z <= 2^-14, so the errors of every
// step but the last reach the sum scaled by z or more: a series 1 + z P(z)
// with |t| <= 2^-7 carries the last addition's 3u^2 plus below 0.01u^2 from
// everything else (coefficients to double-word within u^2 included).
//
// sin and cos of a in [0, pi/4]: a = c + t with c = j/64 the nearest grid
// point, |t| <= 2^-7, and
//   sin(a) = sin(c) cos(t) + cos(c) sin(t),  cos(a) = cos(c) cos(t) - sin(c) sin(t).
// Truncation: sin(t)/t keeps z^0..z^5 (first dropped term z^6/13! < 2^-116),
// cos(t) keeps z^0..z^5 (z^6/12! < 2^-112). t = a - c carries 2u^2 relative
// to itself, which is at most 2u^2 relative to the argument a.
// sin(t) = t * series: 3.01u^2 + 5u^2 (product) = 8.1u^2; cos(t): 3.1u^2.
// Products with the table values (u^2 each, 5u^2 per product): 9.1u^2 and
// 14.1u^2; the sum (3u^2) of terms whose magnitudes add up to at most 3.01
// times sin(a) (j >= 1: sin(a) >= 2^-7 while |cos(c) sin(t)| <= 2^-7) and at
// most 1.02 times cos(a): sin(a) 45.5u^2, cos(a) 17.4u^2. The argument a
// carries the reduction's 2^-102 = 16u^2 and t's 2u^2: 18.01u^2, which
// becomes at most 18.01u^2 of sin(a) (a cot a <= 1) and 14.2u^2 of cos(a)
// (a tan a <= pi/4). Totals: sin 63.5u^2, cos 31.6u^2; bound 2^-99 = 128u^2.
// tan(a) = sin(a)/cos(a) (or cos/sin): 45.5 + 17.4 + 11 (division) plus the
// argument's 18.01u^2 times 2a / sin(2a) <= pi/2: 102.3u^2; bound 2^-98.
//
// atan of y in [0, 1 + 2^-50]: with c = j/64 the nearest grid point,
// atan(y) = atan(c) + atan(t), t = (y - c) / (1 + y c), |t| <= 2^-7; the
// identity holds because y c > -1. t carries 2u^2 (numerator) + 4.1u^2
// (denominator) + 11u^2 (division) = 17.1u^2, and atan's condition number is
// at most 1, so atan(t) is off by 17.1u^2 + 8.1u^2 (series and product as
// for sin; truncated after z^7, the first dropped term z^8/17 < 2^-116). Adding
// atan(c) (u^2) with the same 3.01 magnitude ratio: 78.9u^2 (8.1u^2 for
// j = 0, where t = y). An argument error of y passes into atan(y) at most
// one for one.
// atan(x), x <= 1: 78.9u^2. x > 1: pi/2 - atan(1/x); 1/x to double-word is
// within 1.01u^2 (the remainder 1 - h x of h = RN(1/x) is exact in one fma),
// atan(1/x) <= pi/4 <= the result, so the difference carries 80u^2 + 2u^2
// (pi/2) + 3u^2 (subtraction) = 85u^2. Bound 2^-98 = 256u^2.
// asin(x) = atan(x / sqrt(1 - x^2)) for x <= sqrt(1 - x^2), else
// pi/2 - atan(sqrt(1 - x^2) / x). 1 - x^2 is exact in double-word (x^2 is
// exact in double: 48 bits, no underflow for float x); the square root
// carries 4.2u^2 and the division 11u^2, so the argument of atan is off by
// 15.3u^2: 94.2u^2 for the first form, 99.2u^2 for the second. Bound 2^-98.
//
// Every bound is at least 2^18 times below kDecisionBound.
//
// The quick evaluation runs the same kernels in plain double (u per
// operation, coefficients and table values rounded to double, within u).
// Following the same steps: the series 1.001u, sin(t) 2.01u, cos(t) 1.01u,
// the products 3.01u and 4.01u, so sin(a) 13.1u and cos(a) 5.1u, plus u for
// the argument (r rounded to double; t = a - c is exact by Sterbenz's lemma,
// |t| <= c/2): sin 14.1u, cos 6.1u, tan 13.1 + 5.1 + 1 + 1.6 = 20.8u. atan:
// y - c exact, 1 + y c 2u, the division u: t 3u; atan(t) 5.01u; with
// atan(c): 16.1u; x > 1 adds u for 1/x and the subtraction from pi/2 2u + u:
// 20.1u. asin: 1 - x^2 rounded (u), the square root (u/2 + u), the division
// (u): 2.5u on the argument, 21.6u for the second form. Bound 2^-48 = 32u for
// all, 2^10 times below kQuickDecisionBound.
#include "fast_reference.hpp"

#include "half_pi_reduction.hpp"
#include "reference_constants.hpp"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace morvel_exhaustive {
namespace {

// Plain double counterparts of the double-word operations, so that one
// kernel serves both evaluations.
inline double Add(double x, double y) { return x + y; }
inline double Subtract(double x, double y) { return x - y; }
inline double Multiply(double x, double y) { return x * y; }
inline double Divide(double x, double y) { return x / y; }
inline double Negate(double x) { return -x; }
inline double Abs(double x) { return std::fabs(x); }
inline double Leading(double x) { return x; }
inline double Leading(DD x) { return x.hi; }

// A table value or coefficient in the evaluation's type.
template <typename T>
T Constant(DD c);
template <>
DD Constant<DD>(DD c) {
    return c;
}
template <>
double Constant<double>(DD c) {
    return c.hi;
}

// sum coefficient[n] z^n, n < Count: double Horner for n >= Split, then T.
template <typename T, int Count, int Split>
T Series(const DD* coefficient, T z) {
    double tail = coefficient[Count - 1].hi;
    for (int n = Count - 2; n >= Split; --n) tail = coefficient[n].hi + Leading(z) * tail;
    T acc = Constant<T>({tail, 0});
    for (int n = Split - 1; n >= 0; --n) acc = Add(Constant<T>(coefficient[n]), Multiply(z, acc));
    return acc;
}

// Nearest grid point index of a value in [0, 1 + 2^-50]: |v - j/64| <= 1/128
// up to the rounding of v * 64 + 0.5, which only ever moves past a tie.
int NearestGridIndex(double v) { return static_cast<int>(v * kGridPerUnit + 0.5); }

template <typename T>
struct SinCos {
    T sin;
    T cos;
};

// 0 <= a <= pi/4 (1 + 2^-60).
template <typename T>
SinCos<T> SinCosKernel(T a) {
    const ReferenceConstants& k = Constants();
    const int j = NearestGridIndex(Leading(a));
    const T t = j == 0 ? a : Add(a, Constant<T>({-static_cast<double>(j) / kGridPerUnit, 0}));
    const T z = Multiply(t, t);
    // sin(t)/t and cos(t): z^4 and z^5 terms in double (below 2^-74 and 2^-71).
    const T sin_t = Multiply(t, Series<T, 6, 4>(k.sin_series, z));
    const T cos_t = Series<T, 6, 4>(k.cos_series, z);
    if (j == 0) return {sin_t, cos_t};
    const T s = Constant<T>(k.sin_table[j]);
    const T c = Constant<T>(k.cos_table[j]);
    return {Add(Multiply(s, cos_t), Multiply(c, sin_t)),
            Subtract(Multiply(c, cos_t), Multiply(s, sin_t))};
}

// 0 <= y <= 1 + 2^-50.
template <typename T>
T AtanKernel(T y) {
    const ReferenceConstants& k = Constants();
    const int j = NearestGridIndex(Leading(y));
    T t = y;
    if (j != 0) {
        const double c = static_cast<double>(j) / kGridPerUnit;
        t = Divide(Add(y, Constant<T>({-c, 0})),
                   Add(Multiply(y, Constant<T>({c, 0})), Constant<T>({1, 0})));
    }
    // atan(t)/t: z^4 .. z^7 terms in double (below 2^-59).
    const T atan_t = Multiply(t, Series<T, 8, 4>(k.atan_series, Multiply(t, t)));
    return j == 0 ? atan_t : Add(Constant<T>(k.atan_table[j]), atan_t);
}

float FromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Floats below pi/4 need no reduction: the float just below pi/4.
constexpr std::uint32_t kBelowQuarterPi = 0x3f490fdau;

template <typename T>
T SinOrCosOrTan(Function f, std::uint32_t bits) {
    HalfPiReduction red{0, {static_cast<double>(FromBits(bits)), 0}};
    if (bits > kBelowQuarterPi) red = ReduceByHalfPi(bits);
    const bool r_negative = red.r.hi < 0;
    const SinCos<T> sc = SinCosKernel(Constant<T>(morvel_exhaustive::Abs(red.r)));
    const T sin_r = r_negative ? Negate(sc.sin) : sc.sin;
    const bool odd_quadrant = (red.quadrant & 1) != 0;
    const bool upper_half = (red.quadrant & 2) != 0;  // quadrants 2, 3: x + pi
    switch (f) {
        case Function::kSin: {
            const T v = odd_quadrant ? sc.cos : sin_r;
            return upper_half ? Negate(v) : v;
        }
        case Function::kCos: {
            // cos(r + pi/2) = -sin(r); the upper half flips the sign again.
            const T v = odd_quadrant ? Negate(sin_r) : sc.cos;
            return upper_half ? Negate(v) : v;
        }
        default:  // tan has period pi: tan(r + pi/2) = -cos(r) / sin(r)
            return odd_quadrant ? Negate(Divide(sc.cos, sin_r)) : Divide(sin_r, sc.cos);
    }
}

DD Reciprocal(double x) {
    const double h = 1 / x;
    const double remainder = std::fma(-h, x, 1.0);  // exact
    return FastTwoSum(h, remainder / x);
}

template <typename T>
T Atan(std::uint32_t bits) {
    const double x = static_cast<double>(FromBits(bits));
    if (x <= 1) return AtanKernel(Constant<T>({x, 0}));
    const T y = std::is_same_v<T, DD> ? Constant<T>(Reciprocal(x)) : Constant<T>({1 / x, 0});
    return Subtract(Constant<T>(Constants().half_pi), AtanKernel(y));
}

template <typename T>
T Asin(std::uint32_t bits) {
    const double x = static_cast<double>(FromBits(bits));
    const DD one_minus_square = TwoSum(1.0, -(x * x));  // exact
    T s;
    if constexpr (std::is_same_v<T, DD>) {
        s = SquareRoot(one_minus_square);
    } else {
        s = std::sqrt(one_minus_square.hi);
    }
    const T x_t = Constant<T>({x, 0});
    if (x <= Leading(s)) return AtanKernel(Divide(x_t, s));
    return Subtract(Constant<T>(Constants().half_pi), AtanKernel(Divide(s, x_t)));
}

template <typename T>
T Evaluate(Function f, std::uint32_t bits) {
    switch (f) {
        case Function::kAsin: return Asin<T>(bits);
        case Function::kAtan: return Atan<T>(bits);
        default: return SinOrCosOrTan<T>(f, bits);
    }
}

}  // namespace

double AnalysedBound(Function f) {
    switch (f) {
        case Function::kSin:
        case Function::kCos: return 0x1p-99;
        default: return 0x1p-98;
    }
}

double AnalysedQuickBound(Function) { return 0x1p-48; }

DD FastReference(Function f, std::uint32_t bits) { return Evaluate<DD>(f, bits); }

double QuickReference(Function f, std::uint32_t bits) { return Evaluate<double>(f, bits); }

}  // namespace morvel_exhaustive
