// The several-argument quick paths compiled for each x86 instruction set,
// called by the dispatch in wide_elementary.cpp only where the processor has
// that set. Each function evaluates f over count floats (x and result may be
// the same array) and returns the correctly rounded results.
#ifndef MORVEL_NUMERIC_WIDE_PATHS_HPP
#define MORVEL_NUMERIC_WIDE_PATHS_HPP

#include <cstddef>

// x86 with GCC or Clang: two doubles a vector with SSE2 (every x86-64, and
// 32-bit x86 built with -msse2), four with AVX2, chosen when the program runs.
// AVX2 is left out on Windows, where GCC does not align the stack for the
// spills of 32-byte vectors.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__) && \
    (defined(__GNUC__) || defined(__clang__))
#define MORVEL_WIDE_SSE2 1
#if !defined(_WIN32)
#define MORVEL_WIDE_AVX2 1
#endif
#endif

// The body of a loop compiled once for every processor and once more with
// target("avx2"): inlined into each copy, so that each gets the vector code
// of its instruction set (the analysis's pair estimates and stem search).
#if defined(__GNUC__) || defined(__clang__)
#define MORVEL_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define MORVEL_ALWAYS_INLINE inline
#endif

namespace morvel {
namespace elementary {

#if defined(MORVEL_WIDE_SSE2)
void SinOfEachSse2(const float* x, float* result, std::size_t count);
void CosOfEachSse2(const float* x, float* result, std::size_t count);
void TanOfEachSse2(const float* x, float* result, std::size_t count);
void AsinOfEachSse2(const float* x, float* result, std::size_t count);
void AtanOfEachSse2(const float* x, float* result, std::size_t count);
#endif

#if defined(MORVEL_WIDE_AVX2)
void SinOfEachAvx2(const float* x, float* result, std::size_t count);
void CosOfEachAvx2(const float* x, float* result, std::size_t count);
void TanOfEachAvx2(const float* x, float* result, std::size_t count);
void AsinOfEachAvx2(const float* x, float* result, std::size_t count);
void AtanOfEachAvx2(const float* x, float* result, std::size_t count);
#endif

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_WIDE_PATHS_HPP
