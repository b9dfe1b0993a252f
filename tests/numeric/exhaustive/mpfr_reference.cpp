// MPFR rounds every function correctly to the precision of its target, so a
// 53-bit target with MPFR_RNDN gives RN_double(f(x)) exactly, and the
// hardware conversion to float adds the second rounding. The default
// exponent range of MPFR is far wider than double's, and none of these
// results comes near double's subnormal range (the smallest is about
// 2^-149, from a subnormal x), so mpfr_get_d takes the 53-bit value over
// unchanged and no mpfr_subnormalize step is needed. Every function makes its
// own MPFR variables, so calls from several threads do not share state (the
// Debian MPFR keeps its caches per thread).
#include "mpfr_reference.hpp"

#include <mpfr.h>

namespace morvel_exhaustive {
namespace {

constexpr mpfr_prec_t kHighPrecision = 240;

void Evaluate(Function f, mpfr_t result, const mpfr_t x) {
    switch (f) {
        case Function::kSin: mpfr_sin(result, x, MPFR_RNDN); break;
        case Function::kCos: mpfr_cos(result, x, MPFR_RNDN); break;
        case Function::kTan: mpfr_tan(result, x, MPFR_RNDN); break;
        case Function::kAsin: mpfr_asin(result, x, MPFR_RNDN); break;
        case Function::kAtan: mpfr_atan(result, x, MPFR_RNDN); break;
    }
}

// RAII for one MPFR variable.
class Variable {
public:
    explicit Variable(mpfr_prec_t precision) { mpfr_init2(v_, precision); }
    ~Variable() { mpfr_clear(v_); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    mpfr_ptr get() { return v_; }

private:
    mpfr_t v_;
};

}  // namespace

float MpfrRounded(Function f, float x) {
    Variable input(24);
    Variable result(53);
    mpfr_set_flt(input.get(), x, MPFR_RNDN);  // exact
    Evaluate(f, result.get(), input.get());
    return static_cast<float>(mpfr_get_d(result.get(), MPFR_RNDN));
}

DD MpfrDoubleWord(Function f, float x) {
    Variable input(24);
    Variable result(kHighPrecision);
    mpfr_set_flt(input.get(), x, MPFR_RNDN);
    Evaluate(f, result.get(), input.get());
    const double hi = mpfr_get_d(result.get(), MPFR_RNDN);
    mpfr_sub_d(result.get(), result.get(), hi, MPFR_RNDN);  // exact
    return {hi, mpfr_get_d(result.get(), MPFR_RNDN)};
}

double MpfrRelativeError(Function f, float x, DD approximation) {
    Variable input(24);
    Variable exact(kHighPrecision);
    Variable difference(kHighPrecision);
    mpfr_set_flt(input.get(), x, MPFR_RNDN);
    Evaluate(f, exact.get(), input.get());
    mpfr_sub_d(difference.get(), exact.get(), approximation.hi, MPFR_RNDN);
    mpfr_sub_d(difference.get(), difference.get(), approximation.lo, MPFR_RNDN);
    mpfr_div(difference.get(), difference.get(), exact.get(), MPFR_RNDN);
    return mpfr_get_d(difference.get(), MPFR_RNDN);
}

}  // namespace morvel_exhaustive
