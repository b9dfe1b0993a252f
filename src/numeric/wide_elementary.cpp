/*
 * Runs sin, cos, tan, asin or atan over an array of floats at a chosen vector width. Each public
 * function hands a constant table of its three implementations to Evaluate, which settles the path
 * and then makes one indirect call for the whole array, or one per element on the scalar path.
 * Availability is worked out anew on each call, so no setup has to run first.
 */
#include "numeric/wide_elementary.hpp"

#include "numeric/wide_paths.hpp"

namespace morvel {
namespace elementary {

// SSE2 is settled by the build alone. AVX2 is a yes without a test when the whole build already
// assumes it, and a question to the processor when only marked functions use it. A value outside
// the enumeration falls through to false.
bool WidePathAvailable(WidePath path) {
    switch (path) {
        case WidePath::kScalar:
            return true;
        case WidePath::kSse2:
#if defined(MORVEL_WIDE_SSE2)
            return true;
#else
            return false;
#endif
        case WidePath::kAvx2:
#if defined(MORVEL_WIDE_AVX2) && defined(__AVX2__)
            return true;  // chosen when the library was built
#elif defined(MORVEL_WIDE_AVX2)
            // The compiler's processor model, filled in at program start;
            // it also checks that the system saves the 256-bit registers.
            return __builtin_cpu_supports("avx2") != 0;
#else
            return false;
#endif
    }
    return false;
}

// Asks from widest to narrowest, so the first yes is the answer; a wider path would have to be
// tested ahead of these.
WidePath WidestPath() {
    if (WidePathAvailable(WidePath::kAvx2)) return WidePath::kAvx2;
    if (WidePathAvailable(WidePath::kSse2)) return WidePath::kSse2;
    return WidePath::kScalar;
}

const char* WidePathName(WidePath path) {
    switch (path) {
        case WidePath::kSse2:
            return "sse2";
        case WidePath::kAvx2:
            return "avx2";
        case WidePath::kScalar:
            break;
    }
    return "scalar";
}

// Counts doubles, not floats, because the arguments are widened before evaluation: 128 / 64 = 2
// and 256 / 64 = 4. It does not ask whether the path is available.
int WidePathLanes(WidePath path) {
    switch (path) {
        case WidePath::kSse2:
            return 2;
        case WidePath::kAvx2:
            return 4;
        case WidePath::kScalar:
            break;
    }
    return 1;
}

namespace {

// The paths of one function, as the build has them.
struct PathsOf {
    float (*scalar)(float);
    void (*sse2)(const float*, float*, std::size_t);
    void (*avx2)(const float*, float*, std::size_t);
};

// An unavailable path is replaced before any call, since its instructions would fault on a
// processor without them. The null tests below keep a table entry the build lacks from being
// called, and a count of 0 on the scalar path writes nothing.
void Evaluate(const PathsOf& f, const float* x, float* result, std::size_t count, WidePath path) {
    if (!WidePathAvailable(path)) path = WidestPath();
    // A single argument goes alone: a vector evaluation works all its lanes
    // whatever the count, and the one-argument function gives the same bits.
    if (count == 1) path = WidePath::kScalar;
    if (path == WidePath::kAvx2 && f.avx2 != nullptr) {
        f.avx2(x, result, count);
    } else if (path == WidePath::kSse2 && f.sse2 != nullptr) {
        f.sse2(x, result, count);
    } else {
        for (std::size_t i = 0; i < count; ++i) result[i] = f.scalar(x[i]);
    }
}

float ScalarSin(float x) { return Sin(x); }
float ScalarCos(float x) { return Cos(x); }
float ScalarTan(float x) { return Tan(x); }
float ScalarAsin(float x) { return Asin(x); }
float ScalarAtan(float x) { return Atan(x); }

#if defined(MORVEL_WIDE_SSE2)
// Pastes the suffix on, so SinOfEach becomes &SinOfEachSse2. The other branch must not name that
// function, which is undeclared in such a build.
#define MORVEL_SSE2_PATH(f) &f##Sse2
#else
#define MORVEL_SSE2_PATH(f) nullptr
#endif
#if defined(MORVEL_WIDE_AVX2)
#define MORVEL_AVX2_PATH(f) &f##Avx2
#else
#define MORVEL_AVX2_PATH(f) nullptr
#endif

constexpr PathsOf kSinPaths{&ScalarSin, MORVEL_SSE2_PATH(SinOfEach), MORVEL_AVX2_PATH(SinOfEach)};
constexpr PathsOf kCosPaths{&ScalarCos, MORVEL_SSE2_PATH(CosOfEach), MORVEL_AVX2_PATH(CosOfEach)};
constexpr PathsOf kTanPaths{&ScalarTan, MORVEL_SSE2_PATH(TanOfEach), MORVEL_AVX2_PATH(TanOfEach)};
constexpr PathsOf kAsinPaths{&ScalarAsin, MORVEL_SSE2_PATH(AsinOfEach),
                             MORVEL_AVX2_PATH(AsinOfEach)};
constexpr PathsOf kAtanPaths{&ScalarAtan, MORVEL_SSE2_PATH(AtanOfEach),
                             MORVEL_AVX2_PATH(AtanOfEach)};

#undef MORVEL_SSE2_PATH
#undef MORVEL_AVX2_PATH

}  // namespace

void SinOfEach(const float* x, float* result, std::size_t count, WidePath path) {
    Evaluate(kSinPaths, x, result, count, path);
}
void CosOfEach(const float* x, float* result, std::size_t count, WidePath path) {
    Evaluate(kCosPaths, x, result, count, path);
}
void TanOfEach(const float* x, float* result, std::size_t count, WidePath path) {
    Evaluate(kTanPaths, x, result, count, path);
}
void AsinOfEach(const float* x, float* result, std::size_t count, WidePath path) {
    Evaluate(kAsinPaths, x, result, count, path);
}
void AtanOfEach(const float* x, float* result, std::size_t count, WidePath path) {
    Evaluate(kAtanPaths, x, result, count, path);
}

}  // namespace elementary
}  // namespace morvel
