// Records laid out as a host lays them out.
#ifndef MORVEL_TESTS_HOST_RECORDS_HPP
#define MORVEL_TESTS_HOST_RECORDS_HPP

#include "MorvelDLL.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace morvel_test {

// A WallRecord whose every field that the library reads is zero while every
// byte it must not read holds a garbage pattern.
inline WallRecord BlankWall(unsigned char garbage = 0xA5) {
    WallRecord w;
    std::memset(&w, garbage, sizeof w);
    w.WallHeight = 0.0f;
    w.ToeEndThickness = 0.0f;
    w.ToeHaunch = 0.0f;
    w.StemHeight = 0.0f;
    w.HeelEndThickness = 0.0f;
    w.StemBaseThickness = 0.0f;
    w.HeelLength = 0.0f;
    w.ToeLength = 0.0f;
    w.BackBatter = 0.0f;
    w.SlopeHeight = 0.0f;
    w.SlopeGradient = 0.0f;
    w.Surcharge = 0.0f;
    w.FrictionAngle = 0.0f;
    w.Cohesion = 0.0f;
    w.UnitWeight = 0.0f;
    w.StemBarNo = 0;
    w.StemBarPitch = 0.0f;
    w.StemCover = 0.0f;
    w.ToeBarNo = 0;
    w.ToeBarPitch = 0.0f;
    w.ToeCover = 0.0f;
    w.HeelBarNo = 0;
    w.HeelBarPitch = 0.0f;
    w.HeelCover = 0.0f;
    w.SeismicCoefficient = 0.0f;
    w.SurchargeOn = 0;
    return w;
}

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
