// Records laid out as a host lays them out.
#ifndef MORVEL_TESTS_HOST_RECORDS_HPP
#define MORVEL_TESTS_HOST_RECORDS_HPP

#include "MorvelDLL.h"
#include "support/worked_examples.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace morvel_test {

// A WallRecord whose every field that the library reads is zero while every
// byte it must not read holds a garbage pattern.
inline WallRecord BlankWall(unsigned char garbage = 0xA5) { return MorvelBlankWall(garbage); }

// count records in a heap block of exactly count * sizeof(T) bytes, so that
// AddressSanitizer reports any access past the last one (a WallRecord is 198
// bytes here, as a host that allocates the bare record gives it).
template <typename T>
class ExactRecords {
public:
    explicit ExactRecords(std::size_t count = 1, const T& fill = T{})
        : count_(count), bytes_(new unsigned char[count * sizeof(T)]) {
        for (std::size_t i = 0; i < count; ++i) std::memcpy(bytes_.get() + i * sizeof(T), &fill, sizeof(T));
    }
    T* get() { return reinterpret_cast<T*>(bytes_.get()); }
    T& operator[](std::size_t i) { return get()[i]; }
    std::size_t size() const { return count_; }
    unsigned char* bytes() { return bytes_.get(); }

private:
    std::size_t count_;
    std::unique_ptr<unsigned char[]> bytes_;
};

}  // namespace morvel_test

#endif  // MORVEL_TESTS_HOST_RECORDS_HPP
