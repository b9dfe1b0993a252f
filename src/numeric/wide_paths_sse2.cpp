// The quick paths two arguments at a time, in SSE2's 128-bit vectors.
#include "numeric/wide_paths.hpp"

#if defined(MORVEL_WIDE_SSE2)

#include <emmintrin.h>

#include <cstdint>

#include "numeric/elementary_functions.hpp"

// SSE2 is the baseline of every build that defines MORVEL_WIDE_SSE2.
#define MORVEL_WIDE_TARGET
#include "numeric/wide_quick_kernels.hpp"

namespace morvel {
namespace elementary {
namespace {

// Evaluates sine, cosine, tangent, arcsine and arctangent over float arrays, two elements at a
// time, by supplying SSE2 operations to the shared kernels. Two floats are widened to doubles, run
// through a kernel and narrowed into the result. Selection and lane reporting read only a mask's
// sign bit, so a shifted integer bit serves as a mask as well as a comparison does. The kernel
// returns a bit for each lane that is out of range or too near a rounding midpoint, and ForEach
// recomputes those elements with the scalar full function.
struct Sse2Lanes {
    using Doubles = __m128d;
    static constexpr int kWidth = 2;

    // Reads exactly eight bytes at any float alignment, so the last whole group does not reach
    // past the array.
    static Doubles Widen(const float* x) {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x))));
    }
    static void NarrowTo(Doubles y, float* out) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_castps_si128(_mm_cvtpd_ps(y)));
    }
    static Doubles Constant(double c) { return _mm_set1_pd(c); }
    static Doubles FromBits(std::uint64_t bits) {
        return _mm_castsi128_pd(_mm_set1_epi64x(static_cast<long long>(bits)));
    }
    static Doubles LoadDoubles(const double* p) { return _mm_loadu_pd(p); }
    static Doubles LoadBits(const std::uint64_t* p) {
        return _mm_castsi128_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static Doubles Add(Doubles a, Doubles b) { return _mm_add_pd(a, b); }
    static Doubles Sub(Doubles a, Doubles b) { return _mm_sub_pd(a, b); }
    static Doubles Mul(Doubles a, Doubles b) { return _mm_mul_pd(a, b); }
    static Doubles Div(Doubles a, Doubles b) { return _mm_div_pd(a, b); }
    static Doubles Sqrt(Doubles a) { return _mm_sqrt_pd(a); }
    static Doubles And(Doubles a, Doubles b) { return _mm_and_pd(a, b); }
    static Doubles Xor(Doubles a, Doubles b) { return _mm_xor_pd(a, b); }
    static Doubles Less(Doubles a, Doubles b) { return _mm_cmplt_pd(a, b); }
    static Doubles NotLess(Doubles a, Doubles b) { return _mm_cmpnlt_pd(a, b); }
    static Doubles Select(Doubles mask, Doubles a, Doubles b) {
        // SSE2 has no blend: spread each lane's sign bit over the lane.
        const __m128i high = _mm_srai_epi32(_mm_castpd_si128(mask), 31);
        // The shift worked on 32-bit pieces, so only pieces 1 and 3 hold a lane's sign; copying
        // each over its lower neighbour completes the 64-bit mask.
        const __m128d full = _mm_castsi128_pd(_mm_shuffle_epi32(high, _MM_SHUFFLE(3, 3, 1, 1)));
        return _mm_or_pd(_mm_and_pd(full, a), _mm_andnot_pd(full, b));
    }
    // A NaN lane becomes -2^31 here, and the masking in AtanLaneEntry then gives entry 0, still
    // inside the table.
    static Doubles Truncate(Doubles v) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(v)); }
    // The shift fills with zeros. For a = 1.5, shifting by 49 gives 0x1FFC; less 0x1FF8 that is
    // bucket 4, so table entry 13.
    template <int kBits>
    static Doubles ShiftRight(Doubles v) {
        return _mm_castsi128_pd(_mm_srli_epi64(_mm_castpd_si128(v), kBits));
    }
    static Doubles AddBits(Doubles a, Doubles b) {
        return _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(a), _mm_castpd_si128(b)));
    }
    static Doubles SubBits(Doubles a, Doubles b) {
        return _mm_castsi128_pd(_mm_sub_epi64(_mm_castpd_si128(a), _mm_castpd_si128(b)));
    }
    static Doubles LookUp(const double* table, Doubles entry) {
        // The entries are below 2^31: the low 32 bits of each lane.
        const __m128i bits = _mm_castpd_si128(entry);
        // Both lanes are read, even one whose result is later discarded, so each entry must be a
        // valid index.
        const int low = _mm_cvtsi128_si32(bits);
        const int high = _mm_cvtsi128_si32(_mm_srli_si128(bits, 8));
        return _mm_loadh_pd(_mm_load_sd(&table[low]), &table[high]);
    }
    template <int kBits>
    static Doubles ShiftLeft(Doubles v) {
        return _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(v), kBits));
    }
    static unsigned LaneBits(Doubles mask) { return static_cast<unsigned>(_mm_movemask_pd(mask)); }
    static unsigned UndecidedLanes(Doubles y) {
        // In 32-bit pieces: the low piece of each lane holds its low 29 bits.
        const __m128i low = _mm_and_si128(
            _mm_castpd_si128(y), _mm_set1_epi32(static_cast<int>(quick::kRoundingBitsMask)));
        const __m128i offset = _mm_sub_epi32(
            low, _mm_set1_epi32(static_cast<int>(quick::kMidpointBits - quick::kDecisionMargin)));
        // A lane is undecided when 0 <= offset <= 2 * kDecisionMargin, that is, within the margin
        // of the midpoint on either side, ends included.
        const __m128i near = _mm_andnot_si128(
            _mm_cmpgt_epi32(_mm_setzero_si128(), offset),
            _mm_cmpgt_epi32(_mm_set1_epi32(static_cast<int>(2u * quick::kDecisionMargin + 1u)),
                            offset));
        // Copies each lane's low piece over its high one, where LaneBits reads the sign; the high
        // piece's own comparison is meaningless.
        return LaneBits(_mm_castsi128_pd(_mm_shuffle_epi32(near, _MM_SHUFFLE(2, 2, 0, 0))));
    }
};

}  // namespace

void SinOfEachSse2(const float* x, float* result, std::size_t count) {
    wide::ForEach<Sse2Lanes, &wide::WideSin<Sse2Lanes>, &SinFull>(x, result, count);
}
void CosOfEachSse2(const float* x, float* result, std::size_t count) {
    wide::ForEach<Sse2Lanes, &wide::WideCos<Sse2Lanes>, &CosFull>(x, result, count);
}
void TanOfEachSse2(const float* x, float* result, std::size_t count) {
    wide::ForEach<Sse2Lanes, &wide::WideTan<Sse2Lanes>, &TanFull>(x, result, count);
}
void AsinOfEachSse2(const float* x, float* result, std::size_t count) {
    wide::ForEach<Sse2Lanes, &wide::WideAsin<Sse2Lanes>, &AsinFull>(x, result, count);
}
// Finite arguments have no range limit here: only infinities, NaN and undecided lanes reach
// AtanFull.
void AtanOfEachSse2(const float* x, float* result, std::size_t count) {
    wide::ForEach<Sse2Lanes, &wide::WideAtan<Sse2Lanes>, &AtanFull>(x, result, count);
}

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_WIDE_SSE2
