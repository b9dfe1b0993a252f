// Bit-level views of floats and doubles, and the NaNs the elementary
// functions return. Copies go through memcpy, so no value passes through a
// floating-point register on the way and the bits are exactly those stored.
#ifndef MORVEL_NUMERIC_FLOAT_REPRESENTATION_HPP
#define MORVEL_NUMERIC_FLOAT_REPRESENTATION_HPP

#include <cstdint>
#include <cstring>

namespace morvel {
namespace elementary {

inline std::uint32_t BitsOf(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline float FloatFromBits(std::uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

inline constexpr std::uint32_t kSignBit = 0x80000000u;
inline constexpr std::uint32_t kExponentBits = 0x7F800000u;
inline constexpr std::uint32_t kQuietBit = 0x00400000u;

// Magnitude bits: a NaN is above kExponentBits, an infinity equal to it.
inline std::uint32_t MagnitudeBits(float x) { return BitsOf(x) & ~kSignBit; }

// A NaN argument comes back quieted with its sign and payload, as x86
// arithmetic returns it. The choice is made in integer arithmetic so that it
// is the same on every processor: ARM, for one, may return its default NaN
// from a floating-point operation instead.
inline float QuietNaN(float nan) { return FloatFromBits(BitsOf(nan) | kQuietBit); }

// An invalid operation (sin of an infinity, asin beyond +-1) gives the x86
// default NaN: negative, quiet, no payload. It is what the platform functions
// give on x86, where the library has always run, and here it is fixed in
// bits for every processor.
inline float InvalidOperationNaN() { return FloatFromBits(0xFFC00000u); }

inline bool SignBitSet(float x) { return (BitsOf(x) & kSignBit) != 0; }

// first ? a : b, chosen by the bits with both already formed. Written as a
// branch, the compiler forms only the chosen value, and a loop with a
// division on one path only is not given to vector operations (the division
// on the path not taken must not run); this way it is, and the value chosen
// is the same bits.
inline float ChooseBits(bool first, float a, float b) {
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(first);
    return FloatFromBits((BitsOf(a) & mask) | (BitsOf(b) & ~mask));
}

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_FLOAT_REPRESENTATION_HPP
