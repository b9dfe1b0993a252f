// A float's bit pattern and back, through memcpy so that no value passes
// through a floating-point register on the way (NaN payloads survive).
#ifndef MORVEL_EXHAUSTIVE_FLOAT_BIT_PATTERN_HPP
#define MORVEL_EXHAUSTIVE_FLOAT_BIT_PATTERN_HPP

#include <cstdint>
#include <cstring>

namespace morvel_exhaustive {

inline std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline float FromBits(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_FLOAT_BIT_PATTERN_HPP
