// The quick paths four arguments at a time, in AVX2's 256-bit vectors. Only
// the functions of this file are compiled for AVX2 (a target attribute on
// each, not a flag for the file), so nothing that other files share, inline
// functions of the headers included, can come out of here in AVX2 code; they
// run only after the dispatch has seen AVX2 on the processor.
#include "numeric/wide_paths.hpp"

#if defined(MORVEL_WIDE_AVX2)

#include <immintrin.h>

#include <cstdint>

#include "numeric/elementary_functions.hpp"

// GCC and Clang refuse to inline an AVX2 intrinsic into a function not compiled for AVX2, so each
// member below that uses one carries this attribute.
#define MORVEL_WIDE_TARGET __attribute__((target("avx2")))
#include "numeric/wide_quick_kernels.hpp"

namespace morvel {
namespace elementary {
namespace {

// The vector operations the kernel templates are instantiated with. Masks and integers travel in
// the same type as the numbers, as raw bits in 64-bit lanes; the casts between them change no bit,
// so each operation decides how a lane is read.
struct Avx2Lanes {
    using Doubles = __m256d;
    static constexpr int kWidth = 4;

    // Reads four floats, with no alignment needed, so all four must be readable even if fewer
    // matter. The widening is exact.
    MORVEL_WIDE_TARGET static Doubles Widen(const float* x) {
        return _mm256_cvtps_pd(_mm_loadu_ps(x));
    }
    // Rounds in the processor's current mode; UndecidedLanes presumes round to nearest, where the
    // boundaries are the midpoints between floats.
    MORVEL_WIDE_TARGET static void NarrowTo(Doubles y, float* out) {
        _mm_storeu_ps(out, _mm256_cvtpd_ps(y));
    }
    MORVEL_WIDE_TARGET static Doubles Constant(double c) { return _mm256_set1_pd(c); }
    MORVEL_WIDE_TARGET static Doubles FromBits(std::uint64_t bits) {
        return _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<long long>(bits)));
    }
    MORVEL_WIDE_TARGET static Doubles LoadDoubles(const double* p) { return _mm256_loadu_pd(p); }
    MORVEL_WIDE_TARGET static Doubles LoadBits(const std::uint64_t* p) {
        return _mm256_castsi256_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    }
    MORVEL_WIDE_TARGET static Doubles Add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
    MORVEL_WIDE_TARGET static Doubles Sub(Doubles a, Doubles b) { return _mm256_sub_pd(a, b); }
    MORVEL_WIDE_TARGET static Doubles Mul(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
    MORVEL_WIDE_TARGET static Doubles Div(Doubles a, Doubles b) { return _mm256_div_pd(a, b); }
    MORVEL_WIDE_TARGET static Doubles Sqrt(Doubles a) { return _mm256_sqrt_pd(a); }
    MORVEL_WIDE_TARGET static Doubles And(Doubles a, Doubles b) { return _mm256_and_pd(a, b); }
    MORVEL_WIDE_TARGET static Doubles Xor(Doubles a, Doubles b) { return _mm256_xor_pd(a, b); }
    MORVEL_WIDE_TARGET static Doubles Less(Doubles a, Doubles b) {
        return _mm256_cmp_pd(a, b, _CMP_LT_OQ);
    }
    // The exact complement of Less, NaN included: with a NaN operand Less gives zeros and this
    // gives all ones, so a NaN also counts as beyond an upper limit.
    MORVEL_WIDE_TARGET static Doubles NotLess(Doubles a, Doubles b) {
        return _mm256_cmp_pd(a, b, _CMP_NLT_UQ);
    }
    // The blend takes its second operand where the mask is set, hence b before a.
    MORVEL_WIDE_TARGET static Doubles Select(Doubles mask, Doubles a, Doubles b) {
        return _mm256_blendv_pd(b, a, mask);  // by each lane's sign bit
    }
    MORVEL_WIDE_TARGET static Doubles Truncate(Doubles v) {
        return _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    }
    // Shifts zeros in, whatever the sign: by 52, the bits of 1.0 (0x3FF0000000000000) become the
    // integer 1023.
    template <int kBits>
    MORVEL_WIDE_TARGET static Doubles ShiftRight(Doubles v) {
        return _mm256_castsi256_pd(_mm256_srli_epi64(_mm256_castpd_si256(v), kBits));
    }
    MORVEL_WIDE_TARGET static Doubles AddBits(Doubles a, Doubles b) {
        return _mm256_castsi256_pd(
            _mm256_add_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b)));
    }
    MORVEL_WIDE_TARGET static Doubles SubBits(Doubles a, Doubles b) {
        return _mm256_castsi256_pd(
            _mm256_sub_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b)));
    }
    // Each lane of entry is an integer index, not a double's value: the bits 3 read table[3], at
    // byte 3 * 8 = 24. Nothing checks the range, so all four lanes must hold valid indices.
    MORVEL_WIDE_TARGET static Doubles LookUp(const double* table, Doubles entry) {
        return _mm256_i64gather_pd(table, _mm256_castpd_si256(entry), 8);
    }
    // By 63, this moves an integer's lowest bit to the sign, where Select and LaneBits read it.
    template <int kBits>
    MORVEL_WIDE_TARGET static Doubles ShiftLeft(Doubles v) {
        return _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(v), kBits));
    }
    // Lane i's sign becomes bit i: masks set in lanes 0 and 2 give 1 + 4 = 5.
    MORVEL_WIDE_TARGET static unsigned LaneBits(Doubles mask) {
        return static_cast<unsigned>(_mm256_movemask_pd(mask));
    }
    // The test of QuickDecide with the answer reversed: a set bit marks a lane whose float is
    // still open. It sees neither sign nor exponent, so an infinity, whose low bits are zero, is
    // not reported; special values need a check of their own.
    MORVEL_WIDE_TARGET static unsigned UndecidedLanes(Doubles y) {
        // In 32-bit pieces: the low piece of each lane holds its low 29 bits.
        const __m256i low = _mm256_and_si256(
            _mm256_castpd_si256(y), _mm256_set1_epi32(static_cast<int>(quick::kRoundingBitsMask)));
        const __m256i offset = _mm256_sub_epi32(
            low,
            _mm256_set1_epi32(static_cast<int>(quick::kMidpointBits - quick::kDecisionMargin)));
        // AVX2 compares 32-bit integers only as signed, so the scalar code's single unsigned
        // comparison becomes two: near means 0 <= offset < 2 * margin + 1. Low bits exactly at the
        // midpoint give offset = margin, which is near; low bits of 0 give a negative offset,
        // which is not.
        const __m256i near = _mm256_andnot_si256(
            _mm256_cmpgt_epi32(_mm256_setzero_si256(), offset),
            _mm256_cmpgt_epi32(
                _mm256_set1_epi32(static_cast<int>(2u * quick::kDecisionMargin + 1u)), offset));
        // The upper piece of each lane was compared too, but on sign and exponent bits, so its
        // outcome means nothing. Copying the low piece over it puts the real answer in the sign
        // bit that LaneBits collects.
        return LaneBits(_mm256_castsi256_pd(_mm256_shuffle_epi32(near, _MM_SHUFFLE(2, 2, 0, 0))));
    }
};

}  // namespace

// The kernel and the full evaluation must belong to the same function: all the Full functions
// share one type, so a mismatched pair would compile and give wrong values in some lanes only.
MORVEL_WIDE_TARGET void SinOfEachAvx2(const float* x, float* result, std::size_t count) {
    wide::ForEach<Avx2Lanes, &wide::WideSin<Avx2Lanes>, &SinFull>(x, result, count);
}
MORVEL_WIDE_TARGET void CosOfEachAvx2(const float* x, float* result, std::size_t count) {
    wide::ForEach<Avx2Lanes, &wide::WideCos<Avx2Lanes>, &CosFull>(x, result, count);
}
MORVEL_WIDE_TARGET void TanOfEachAvx2(const float* x, float* result, std::size_t count) {
    wide::ForEach<Avx2Lanes, &wide::WideTan<Avx2Lanes>, &TanFull>(x, result, count);
}
MORVEL_WIDE_TARGET void AsinOfEachAvx2(const float* x, float* result, std::size_t count) {
    wide::ForEach<Avx2Lanes, &wide::WideAsin<Avx2Lanes>, &AsinFull>(x, result, count);
}
// The signature, like that of the four above, has to stay that of the avx2 pointer in PathsOf,
// which holds this function's address.
MORVEL_WIDE_TARGET void AtanOfEachAvx2(const float* x, float* result, std::size_t count) {
    wide::ForEach<Avx2Lanes, &wide::WideAtan<Avx2Lanes>, &AtanFull>(x, result, count);
}

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_WIDE_AVX2
