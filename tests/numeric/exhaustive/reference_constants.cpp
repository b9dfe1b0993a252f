#include "reference_constants.hpp"

#include <mpfr.h>

namespace morvel_exhaustive {
namespace {

// Working precision of the constants: far beyond the 106 bits a double-word
// holds and the 512 bits of 2/pi that are kept.
constexpr mpfr_prec_t kPrecision = 640;

// Nearest double-word: hi = RN(v), lo = RN(v - hi); the error is at most
// half an ulp of lo, below u^2 |v|.
DD ToDoubleWord(const mpfr_t v) {
    mpfr_t rest;
    mpfr_init2(rest, kPrecision);
    const double hi = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(rest, v, hi, MPFR_RNDN);  // exact: rest has enough bits
    const double lo = mpfr_get_d(rest, MPFR_RNDN);
    mpfr_clear(rest);
    return {hi, lo};
}

void FillTwoOverPi(std::uint64_t* words) {
    mpfr_t v, integer;
    mpfr_inits2(kPrecision, v, integer, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_ui_div(v, 2, v, MPFR_RNDN);
    // Peel 32 bits at a time: v <- frac(v * 2^32). Exact in this precision;
    // the 640-bit value is right to far more than the 512 bits taken.
    for (int k = 0; k < kTwoOverPiWords; ++k) {
        std::uint64_t word = 0;
        for (int half = 0; half < 2; ++half) {
            mpfr_mul_2ui(v, v, 32, MPFR_RNDN);
            mpfr_rint_floor(integer, v, MPFR_RNDN);
            word = (word << 32) | mpfr_get_ui(integer, MPFR_RNDN);
            mpfr_sub(v, v, integer, MPFR_RNDN);
        }
        words[k] = word;
    }
    mpfr_clears(v, integer, static_cast<mpfr_ptr>(nullptr));
}

ReferenceConstants Compute() {
    ReferenceConstants c{};
    FillTwoOverPi(c.two_over_pi);

    mpfr_t v, a;
    mpfr_inits2(kPrecision, v, a, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_div_2ui(v, v, 1, MPFR_RNDN);
    c.half_pi = ToDoubleWord(v);

    for (int j = 0; j < kSinCosTableSize; ++j) {
        mpfr_set_ui(a, static_cast<unsigned long>(j), MPFR_RNDN);
        mpfr_div_ui(a, a, kGridPerUnit, MPFR_RNDN);  // exact
        mpfr_sin(v, a, MPFR_RNDN);
        c.sin_table[j] = ToDoubleWord(v);
        mpfr_cos(v, a, MPFR_RNDN);
        c.cos_table[j] = ToDoubleWord(v);
    }
    for (int j = 0; j < kAtanTableSize; ++j) {
        mpfr_set_ui(a, static_cast<unsigned long>(j), MPFR_RNDN);
        mpfr_div_ui(a, a, kGridPerUnit, MPFR_RNDN);
        mpfr_atan(v, a, MPFR_RNDN);
        c.atan_table[j] = ToDoubleWord(v);
    }

    // (-1)^n / (2n+1)!, (-1)^n / (2n)!, (-1)^n / (2n+1).
    for (int n = 0; n < 6; ++n) {
        mpfr_fac_ui(a, static_cast<unsigned long>(2 * n + 1), MPFR_RNDN);
        mpfr_ui_div(v, 1, a, MPFR_RNDN);
        if (n % 2 != 0) mpfr_neg(v, v, MPFR_RNDN);
        c.sin_series[n] = ToDoubleWord(v);
        mpfr_fac_ui(a, static_cast<unsigned long>(2 * n), MPFR_RNDN);
        mpfr_ui_div(v, 1, a, MPFR_RNDN);
        if (n % 2 != 0) mpfr_neg(v, v, MPFR_RNDN);
        c.cos_series[n] = ToDoubleWord(v);
    }
    for (int n = 0; n < 8; ++n) {
        mpfr_set_si(v, n % 2 != 0 ? -1 : 1, MPFR_RNDN);
        mpfr_div_ui(v, v, static_cast<unsigned long>(2 * n + 1), MPFR_RNDN);
        c.atan_series[n] = ToDoubleWord(v);
    }
    mpfr_clears(v, a, static_cast<mpfr_ptr>(nullptr));
    return c;
}

}  // namespace

const ReferenceConstants& Constants() {
    static const ReferenceConstants constants = Compute();
    return constants;
}

}  // namespace morvel_exhaustive
