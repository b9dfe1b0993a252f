// sin, cos, tan, asin and atan of many floats at once: the same correctly
// rounded results as the one-argument functions (elementary_functions.hpp),
// bit for bit, from vector evaluations of the quick paths where the
// processor has them (wide_quick_kernels.hpp) and the scalar full
// evaluation for the lanes those leave. Callers with a row of independent
// arguments (the trial wedges of one family, the outer wedges of one
// pressure call) gather them and call these once.
#ifndef MORVEL_NUMERIC_WIDE_ELEMENTARY_HPP
#define MORVEL_NUMERIC_WIDE_ELEMENTARY_HPP

#include <cstddef>

#include "numeric/elementary_functions.hpp"

namespace morvel {

namespace elementary {

// How the several-argument functions evaluate.
enum class WidePath {
    kScalar,  // one argument at a time: every processor
    kSse2,    // two doubles a vector: x86 with SSE2
    kAvx2,    // four doubles a vector: x86 processors with AVX2
};

// Whether this build and this processor can take the path.
bool WidePathAvailable(WidePath path);

// The widest available path, read from the compiler's processor model on each
// call (no state of the library's own).
WidePath WidestPath();

// "scalar", "sse2", "avx2" and the number of arguments a vector holds.
const char* WidePathName(WidePath path);
int WidePathLanes(WidePath path);

// f of x[0 .. count-1] into result[0 .. count-1], on the given path (an
// unavailable one takes the widest available). x and result must not
// overlap.
void SinOfEach(const float* x, float* result, std::size_t count, WidePath path);
void CosOfEach(const float* x, float* result, std::size_t count, WidePath path);
void TanOfEach(const float* x, float* result, std::size_t count, WidePath path);
void AsinOfEach(const float* x, float* result, std::size_t count, WidePath path);
void AtanOfEach(const float* x, float* result, std::size_t count, WidePath path);

}  // namespace elementary

#if defined(MORVEL_NUMERIC_PLATFORM_MATH)
// For benchmarks only: the platform's functions, one call per argument.
inline void SinOfEach(const float* x, float* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) y[i] = Sin(x[i]);
}
inline void CosOfEach(const float* x, float* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) y[i] = Cos(x[i]);
}
inline void TanOfEach(const float* x, float* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) y[i] = Tan(x[i]);
}
inline void AsinOfEach(const float* x, float* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) y[i] = Asin(x[i]);
}
inline void AtanOfEach(const float* x, float* y, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) y[i] = Atan(x[i]);
}
#else
inline void SinOfEach(const float* x, float* y, std::size_t n) {
    elementary::SinOfEach(x, y, n, elementary::WidestPath());
}
inline void CosOfEach(const float* x, float* y, std::size_t n) {
    elementary::CosOfEach(x, y, n, elementary::WidestPath());
}
inline void TanOfEach(const float* x, float* y, std::size_t n) {
    elementary::TanOfEach(x, y, n, elementary::WidestPath());
}
inline void AsinOfEach(const float* x, float* y, std::size_t n) {
    elementary::AsinOfEach(x, y, n, elementary::WidestPath());
}
inline void AtanOfEach(const float* x, float* y, std::size_t n) {
    elementary::AtanOfEach(x, y, n, elementary::WidestPath());
}
#endif

}  // namespace morvel

#endif  // MORVEL_NUMERIC_WIDE_ELEMENTARY_HPP
