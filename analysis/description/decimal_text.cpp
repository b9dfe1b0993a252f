#include "description/decimal_text.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace morvel_wall {
namespace {

// An unsigned integer of up to 96 32-bit words: enough for any double's
// mantissa times 10^510 times 2^971, the largest product ExactFixedDecimal forms.
class WideUnsigned {
   public:
    // The words above size_ are never read, so neither set nor copied: a
    // number of a few words costs a few words, not the whole array.
    WideUnsigned(const WideUnsigned& other) : size_(other.size_) { CopyWords(other); }
    WideUnsigned& operator=(const WideUnsigned& other) {
        size_ = other.size_;
        CopyWords(other);
        return *this;
    }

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
            words_[i + words] = rest == 0 ? words_[i] : (words_[i] << rest) | (low >> (32 - rest));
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
        // Any bit set below the half's bit?
        const std::size_t halfWord = (total - 1) / 32;
        bool belowHalf = (words_[halfWord] & ((std::uint32_t{1} << ((total - 1) % 32)) - 1)) != 0;
        for (std::size_t i = 0; i < halfWord && !belowHalf; ++i) belowHalf = words_[i] != 0;
        const std::size_t words = total / 32;
        const std::size_t rest = total % 32;
        for (std::size_t i = 0; i + words < size_; ++i) {
            const std::uint32_t high = i + words + 1 < size_ ? words_[i + words + 1] : 0;
            words_[i] =
                rest == 0 ? words_[i + words] : (words_[i + words] >> rest) | (high << (32 - rest));
        }
        size_ -= words;
        Trim();
        if (half && (belowHalf || (size_ > 0 && (words_[0] & 1u) != 0))) AddOne();
    }

    friend int Compare(const WideUnsigned& a, const WideUnsigned& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (std::size_t i = a.size_; i-- > 0;) {
            if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
        }
        return 0;
    }

    friend WideUnsigned operator+(WideUnsigned a, const WideUnsigned& b) {
        std::uint64_t carry = 0;
        const std::size_t size = a.size_ > b.size_ ? a.size_ : b.size_;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint64_t sum = std::uint64_t{i < a.size_ ? a.words_[i] : 0u} +
                                      (i < b.size_ ? b.words_[i] : 0u) + carry;
            a.words_[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        a.size_ = size;
        if (carry != 0) a.words_[a.size_++] = 1;
        return a;
    }

    // this -= b, for b <= this.
    void Subtract(const WideUnsigned& b) {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t take = std::uint64_t{i < b.size_ ? b.words_[i] : 0u} + borrow;
            borrow = words_[i] < take ? 1 : 0;
            const std::uint64_t from = std::uint64_t{words_[i]} | (borrow << 32);
            words_[i] = static_cast<std::uint32_t>(from - take);
        }
        Trim();
    }

    // The decimal digits, most significant first; "0" for zero.
    std::string DecimalString() const {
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

    void CopyWords(const WideUnsigned& other) {
        for (std::size_t i = 0; i < size_; ++i) words_[i] = other.words_[i];
    }

    std::uint32_t words_[96];
    std::size_t size_ = 0;
};

// A double's digits: value ~ digits * 10^exponent.
struct DecimalDigits {
    char digits[20];  // a double's shortest digits are at most 17
    int count = 0;
    int exponent = 0;
};

// The shortest digits work on one machine word where the numbers fit, else
// on a WideUnsigned: the same few operations on either.
void TimesTen(std::uint64_t& x) { x *= 10; }
void TimesTen(WideUnsigned& x) { x.MultiplyBy(10); }
void TimesPowerOfTen(std::uint64_t& x, int power) {
    for (; power > 0; --power) x *= 10;
}
void TimesPowerOfTen(WideUnsigned& x, int power) { x.MultiplyByPowerOfTen(power); }
void ShiftLeft(std::uint64_t& x, int bits) { x <<= bits; }
void ShiftLeft(WideUnsigned& x, int bits) { x.ShiftLeft(bits); }
bool Holds(std::uint64_t s) { return s >> 60 == 0; }
bool Holds(const WideUnsigned&) { return true; }
int Compare(std::uint64_t a, std::uint64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The digit r / s (below ten), leaving the remainder in r.
int TakeDigit(std::uint64_t& r, std::uint64_t s) {
    const auto digit = static_cast<int>(r / s);
    r %= s;
    return digit;
}
int TakeDigit(WideUnsigned& r, const WideUnsigned& s) {
    int digit = 0;
    while (Compare(r, s) >= 0) {
        r.Subtract(s);
        ++digit;
    }
    return digit;
}

// The digits of r / s, the value, from its first, until they lie within
// its rounding interval (r - low, r + high) / s (ends included when
// endsCount), r / s below one and the interval's upper end below one too.
template <typename Number>
void GenerateDigits(Number r, const Number& s, Number high, Number low, bool endsCount,
                    DecimalDigits& out) {
    for (;;) {
        TimesTen(r);
        TimesTen(high);
        TimesTen(low);
        int digit = TakeDigit(r, s);
        const int c = Compare(r, low);
        const bool lowEnough = endsCount ? c <= 0 : c < 0;
        const int u = Compare(r + high, s);
        const bool highEnough = endsCount ? u >= 0 : u > 0;
        // Seventeen digits always reach the interval; the bound only keeps
        // the array's end out of reach.
        if (!lowEnough && !highEnough && out.count + 1 < static_cast<int>(sizeof out.digits)) {
            out.digits[out.count++] = static_cast<char>('0' + digit);
            continue;
        }
        if (lowEnough && highEnough) {
            const int half = Compare(r + r, s);
            if (half > 0 || (half == 0 && digit % 2 != 0)) ++digit;
        } else if (highEnough) {
            ++digit;
        }
        out.digits[out.count++] = static_cast<char>('0' + digit);
        return;
    }
}

// value = r / s, with the ends of its rounding interval (r - low) / s and
// (r + high) / s, all doubled so that half gaps stay integers, and scaled by
// 10^-k for the decimal exponent k with upper end < 10^k <= 10 * upper end
// (end included when endsCount): then the digits of r / s are the value's.
// False where Number cannot hold the numbers.
template <typename Number>
bool ShortestDigitsIn(std::uint64_t mantissa, int binaryExponent, bool lowerGapHalf,
                      DecimalDigits& out) {
    const bool endsCount = mantissa % 2 == 0;
    Number r(mantissa), s(1), high(1), low(1);
    const int unequal = lowerGapHalf ? 1 : 0;
    if (binaryExponent >= 0) {
        ShiftLeft(r, binaryExponent + 1 + unequal);
        ShiftLeft(s, 1 + unequal);
        ShiftLeft(high, binaryExponent + unequal);
        ShiftLeft(low, binaryExponent);
    } else {
        ShiftLeft(r, 1 + unequal);
        ShiftLeft(s, 1 - binaryExponent + unequal);
        ShiftLeft(high, unequal);
    }
    // k: first a guess from the binary exponent (within one), then corrected.
    int bits = 0;
    for (std::uint64_t m = mantissa; m != 0; m >>= 1) ++bits;
    int k = (binaryExponent + bits) * 30103 / 100000;
    if (k >= 0) {
        TimesPowerOfTen(s, k);
    } else {
        TimesPowerOfTen(r, -k);
        TimesPowerOfTen(high, -k);
        TimesPowerOfTen(low, -k);
    }
    const auto reachesOne = [&](const Number& upper) {
        const int c = Compare(upper, s);
        return endsCount ? c >= 0 : c > 0;
    };
    while (reachesOne(r + high)) {
        TimesTen(s);
        ++k;
    }
    for (;;) {
        Number upper = r + high;
        TimesTen(upper);
        if (reachesOne(upper)) break;
        TimesTen(r);
        TimesTen(high);
        TimesTen(low);
        --k;
    }
    // The digit loop's numbers stay below 11 s.
    if (!Holds(s)) return false;
    GenerateDigits(r, s, high, low, endsCount, out);
    out.exponent = k - out.count;
    return true;
}

// The shortest digits that read back as this double (positive, finite, not
// zero): value ~ digits * 10^exponent. Exact integer arithmetic after Steele
// and White's free-format method in the form of Burger and Dybvig ("Printing
// floating-point numbers quickly and accurately", 1996): the digits stop as
// soon as they lie within half a unit in the last place of the value (the
// ends themselves count when the mantissa is even, as round-to-even reading
// lands there); the last digit is the closer one, a tie the even one. The
// standard library's to_chars gives the same digits.
DecimalDigits ShortestDigits(std::uint64_t mantissa, int binaryExponent, bool lowerGapHalf) {
    DecimalDigits out;
    // For values from about 1/32 to 2^53, the usual ones, every number stays
    // below 2^64 (s below 2^59): one machine word holds it.
    const bool usual = binaryExponent >= -57 && binaryExponent < 0;
    if (!usual || !ShortestDigitsIn<std::uint64_t>(mantissa, binaryExponent, lowerGapHalf, out)) {
        ShortestDigitsIn<WideUnsigned>(mantissa, binaryExponent, lowerGapHalf, out);
    }
    return out;
}

}  // namespace

std::string ExactShortestDecimal(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string text;
    if (std::signbit(value)) text += '-';
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0 && fraction == 0) return text + "0";
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int binaryExponent = (biased == 0 ? 1 : biased) - 1075;
    const DecimalDigits d = ShortestDigits(mantissa, binaryExponent, fraction == 0 && biased > 1);
    // Fixed or scientific notation, whichever is shorter, fixed on a tie.
    const int n = d.count;
    const auto digits = [&](int from, int to) {
        text.append(d.digits + from, static_cast<std::size_t>(to - from));
    };
    const int scientificExponent = d.exponent + n - 1;
    const int magnitude = scientificExponent < 0 ? -scientificExponent : scientificExponent;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
    const int fixedLength =
        d.exponent >= 0 ? n + d.exponent : (n + d.exponent > 0 ? n + 1 : 2 - d.exponent);
    if (fixedLength <= scientificLength) {
        if (d.exponent >= 0) {
            // A whole number is written exactly, all its digits, as fixed
            // notation means, even where fewer would read back.
            WideUnsigned whole(mantissa);
            if (binaryExponent >= 0) {
                whole.ShiftLeft(binaryExponent);
                return text + whole.DecimalString();
            }
            digits(0, n);
            return text.append(static_cast<std::size_t>(d.exponent), '0');
        }
        if (n + d.exponent > 0) {
            digits(0, n + d.exponent);
            text += '.';
            digits(n + d.exponent, n);
            return text;
        }
        text += "0.";
        text.append(static_cast<std::size_t>(-d.exponent - n), '0');
        digits(0, n);
        return text;
    }
    digits(0, 1);
    if (n > 1) {
        text += '.';
        digits(1, n);
    }
    text += scientificExponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    return text += std::to_string(magnitude);
}

int DecimalExponent(double value) {
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    // |value| >= 10^k, as m * 2^e * 10^-k >= 1 in integers: m * 2^e' * 10^k'
    // against 2^e'' * 10^k'' with every power's exponent not negative.
    const auto atLeast = [&](int k) {
        WideUnsigned left(mantissa), right(1);
        ShiftLeft(exponent >= 0 ? left : right, exponent >= 0 ? exponent : -exponent);
        TimesPowerOfTen(k >= 0 ? right : left, k >= 0 ? k : -k);
        return Compare(left, right) >= 0;
    };
    // A guess from the binary exponent (within one), then corrected.
    int bits = 0;
    for (std::uint64_t m = mantissa; m != 0; m >>= 1) ++bits;
    int k = (exponent + bits - 1) * 30103 / 100000;
    while (!atLeast(k)) --k;
    while (atLeast(k + 1)) ++k;
    return k;
}

std::string ExactFixedDecimal(double value, int decimals) {
    // The exact value is m * 2^e; m * 10^decimals * 2^e is rounded to an
    // integer, ties to even, in exact integer arithmetic.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // fraction is in [0.5, 1) (or 0): 53 bits make it an integer exactly.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    std::string digits;
    if (decimals <= 3 && exponent < 0) {
        // The usual case, a few places of a value with a fraction: m * 10^3
        // is below 2^63, so one word holds the product and its rounding.
        std::uint64_t scaled = mantissa;
        for (int i = 0; i < decimals; ++i) scaled *= 10;
        std::uint64_t whole = 0;
        if (exponent > -64) {
            const int shift = -exponent;
            whole = scaled >> shift;
            const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
            const std::uint64_t half = std::uint64_t{1} << (shift - 1);
            if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
        }  // else below 2^-1 before rounding: zero
        digits = std::to_string(whole);
    } else {
        WideUnsigned n(mantissa);
        n.MultiplyByPowerOfTen(decimals);
        if (exponent >= 0) {
            n.ShiftLeft(exponent);
        } else {
            n.ShiftRightRoundingToEven(-exponent);
        }
        digits = n.DecimalString();
    }
    const auto places = static_cast<std::size_t>(decimals);
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    std::string text;
    if (std::signbit(value)) text += '-';
    text.append(digits, 0, digits.size() - places);
    if (places > 0) {
        text += '.';
        text.append(digits, digits.size() - places, places);
    }
    return text;
}

std::string ShortestDecimal(double value) {
#if MORVEL_WALL_EXACT_DECIMAL_TEXT
    return ExactShortestDecimal(value);
#else
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#endif
}

std::string FixedDecimal(double value, int decimals) {
#if MORVEL_WALL_EXACT_DECIMAL_TEXT
    return ExactFixedDecimal(value, decimals);
#else
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return ExactFixedDecimal(value, decimals);  // longer still
    return std::string(buffer, result.ptr);
#endif
}

}  // namespace morvel_wall
