// Reduction of a positive float modulo pi/2, right for every finite float up
// to the largest (2^128), by the Payne-Hanek method: only the bits of 2/pi
// that can reach the fraction of x * 2/pi take part.
#ifndef MORVEL_EXHAUSTIVE_HALF_PI_REDUCTION_HPP
#define MORVEL_EXHAUSTIVE_HALF_PI_REDUCTION_HPP

#include "double_double.hpp"

#include <cstdint>

namespace morvel_exhaustive {

// x = quadrant * pi/2 + r (mod 2 pi), |r| <= pi/4 (1 + 2^-60), quadrant in
// 0 .. 3; r is a double-word whose relative error is below 2^-102.
struct HalfPiReduction {
    int quadrant;
    DD r;
};

// bits: a positive finite nonzero float (0 < bits < 0x7f800000).
HalfPiReduction ReduceByHalfPi(std::uint32_t bits);

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_HALF_PI_REDUCTION_HPP
