// One bit pattern for the NaN of an invalid operation on every processor.
//
// An invalid operation (infinity - infinity, 0 x infinity, 0 / 0) gives the
// processor's "default NaN", whose sign IEEE 754 leaves to the processor: x86
// gives 0xFFC00000, ARM 0x7FC00000. Degenerate input reaches such operations
// (an infinite slip length, a zero divisor), and the library stores what they
// give. NaNs then travel unchanged through arithmetic on both processors, and
// negation or an absolute value changes only their sign, so the default NaN
// of one processor and that of another differ at most in the sign bit,
// wherever they end up. Writing the default payload with the sign bit set,
// whichever sign it carries, makes every output the same on both; on x86 it
// changes only a default NaN whose sign was cleared (a negated one, or a
// host's positive default NaN carried into a result). NaNs with any other
// payload (those a host passed in) are passed on as they come, and so are the
// fields a call copies bit for bit from its input.
#ifndef MORVEL_NUMERIC_DEFAULT_NAN_HPP
#define MORVEL_NUMERIC_DEFAULT_NAN_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace morvel {

inline constexpr std::uint32_t kDefaultNaNBits = 0xFFC00000u;  // x86's default NaN
inline constexpr std::uint32_t kPositiveDefaultNaNBits = 0x7FC00000u;

// Rewrites a positive default NaN as kDefaultNaNBits; any other value stays.
inline void WriteDefaultNaNWithSignBit(float& value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (bits == kPositiveDefaultNaNBits) std::memcpy(&value, &kDefaultNaNBits, sizeof value);
}

// The same for every float of `count` records made only of computed floats.
// The records are read and written as bytes, which any trivially copyable
// object allows.
template <typename Record>
void WriteDefaultNaNsWithSignBit(Record* records, std::ptrdiff_t count) {
    static_assert(std::is_trivially_copyable<Record>::value && sizeof(Record) % 4 == 0,
                  "records of 32-bit floats only");
    if (count <= 0) return;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(records);
    const std::size_t words = static_cast<std::size_t>(count) * (sizeof(Record) / 4);
    for (std::size_t k = 0; k < words; ++k) {
        std::uint32_t bits;
        std::memcpy(&bits, bytes + 4 * k, 4);
        if (bits == kPositiveDefaultNaNBits) std::memcpy(bytes + 4 * k, &kDefaultNaNBits, 4);
    }
}

}  // namespace morvel

#endif  // MORVEL_NUMERIC_DEFAULT_NAN_HPP
