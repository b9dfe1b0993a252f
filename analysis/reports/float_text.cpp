#include "reports/float_text.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace morvel_wall {
namespace {

const char* NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}


// An unsigned integer of up to 88 32-bit words: enough for any double's
// mantissa times 10^510 times 2^971, the largest product the fixed-point text
// below forms. The fixed-point text of the standard library (to_chars with a
// precision) carries over 100 KB of tables of powers of ten, which the web
// page's module cannot afford; these few loops give the same digits.
class WideUnsigned {
public:
    explicit WideUnsigned(std::uint64_t value) {
        words_[0] = static_cast<std::uint32_t>(value);
        words_[1] = static_cast<std::uint32_t>(value >> 32);
        size_ = words_[1] != 0 ? 2 : (words_[0] != 0 ? 1 : 0);
    }

    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t{words_[i]} * factor + carry;
            words_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) words_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void MultiplyByPowerOfTen(int power) {
        for (; power >= 9; power -= 9) MultiplyBy(1000000000u);
        std::uint32_t factor = 1;
        for (; power > 0; --power) factor *= 10;
        MultiplyBy(factor);
    }

    void ShiftLeft(int bits) {
        if (size_ == 0) return;
        const auto words = static_cast<std::size_t>(bits / 32);
        const int rest = bits % 32;
        words_[size_] = 0;
        for (std::size_t i = size_ + 1; i-- > 0;) {
            const std::uint32_t low = i > 0 ? words_[i - 1] : 0;
            words_[i + words] = rest == 0 ? words_[i]
                                          : (words_[i] << rest) | (low >> (32 - rest));
        }
        for (std::size_t i = 0; i < words; ++i) words_[i] = 0;
        size_ += words + 1;
        Trim();
    }

    // Divides by 2^bits and rounds to the nearest integer, a tie to the even
    // one: the rounding of printf's "%.*f" and of to_chars.
    void ShiftRightRoundingToEven(int bits) {
        const auto total = static_cast<std::size_t>(bits);
        if (total > 32 * size_) {  // below one half: rounds to zero
            size_ = 0;
            return;
        }
        const bool half = Bit(total - 1);
        bool belowHalf = false;
        for (std::size_t i = 0; i + 1 < total && !belowHalf; ++i) belowHalf = Bit(i);
        const std::size_t words = total / 32;
        const std::size_t rest = total % 32;
        for (std::size_t i = 0; i + words < size_; ++i) {
            const std::uint32_t high = i + words + 1 < size_ ? words_[i + words + 1] : 0;
            words_[i] = rest == 0 ? words_[i + words]
                                  : (words_[i + words] >> rest) | (high << (32 - rest));
        }
        size_ -= words;
        Trim();
        if (half && (belowHalf || (size_ > 0 && (words_[0] & 1u) != 0))) AddOne();
    }

    // The decimal digits, most significant first; "0" for zero.
    std::string DecimalDigits() const {
        WideUnsigned n = *this;
        std::string reversed;
        do {
            std::uint32_t chunk = n.DivideBy(1000000000u);
            for (int i = 0; i < 9 && (chunk != 0 || n.size_ != 0); ++i) {
                reversed += static_cast<char>('0' + chunk % 10);
                chunk /= 10;
            }
        } while (n.size_ != 0);
        if (reversed.empty()) reversed = "0";
        return std::string(reversed.rbegin(), reversed.rend());
    }

private:
    bool Bit(std::size_t index) const {
        return index / 32 < size_ && ((words_[index / 32] >> (index % 32)) & 1u) != 0;
    }

    void AddOne() {
        for (std::size_t i = 0; i < size_; ++i) {
            if (++words_[i] != 0) return;
        }
        words_[size_++] = 1;
    }

    std::uint32_t DivideBy(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t i = size_; i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | words_[i];
            words_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(remainder);
    }

    void Trim() {
        while (size_ > 0 && words_[size_ - 1] == 0) --size_;
    }

    std::uint32_t words_[88] = {};
    std::size_t size_ = 0;
};

}  // namespace

std::string ShortestText(float value) {
    if (!std::isfinite(value)) return NonFiniteText(static_cast<double>(value));
    // to_chars without a format gives the shortest representation that
    // round-trips through from_chars<float>.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ShortestDoubleText(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FixedText(double value, int decimals) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (decimals < 0) decimals = 6;  // as printf takes a negative precision
    // Longer text than this (a magnitude near double's limit with hundreds of
    // places) is written in full instead.
    constexpr int kLongestText = 512;
    if (decimals > kLongestText - 2) return ShortestDoubleText(value);
    // The exact value is m * 2^e; m * 10^decimals * 2^e is rounded to an
    // integer, ties to even, in exact integer arithmetic.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // fraction is in [0.5, 1) (or 0): 53 bits make it an integer exactly.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    WideUnsigned n(mantissa);
    n.MultiplyByPowerOfTen(decimals);
    if (exponent >= 0) {
        n.ShiftLeft(exponent);
    } else {
        n.ShiftRightRoundingToEven(-exponent);
    }
    std::string digits = n.DecimalDigits();
    const auto places = static_cast<std::size_t>(decimals);
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    std::string text;
    if (std::signbit(value)) text += '-';
    text.append(digits, 0, digits.size() - places);
    if (places > 0) {
        text += '.';
        text.append(digits, digits.size() - places, places);
    }
    if (text.size() > static_cast<std::size_t>(kLongestText)) return ShortestDoubleText(value);
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

}  // namespace morvel_wall
