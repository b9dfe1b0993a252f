// sin and cos of a reduced argument r = rHigh + rLow, |r| <= pi/4 (1 + 2^-30).
//
// The polynomials are minimax in z = r^2 for the error relative to sin and
// cos, found by a Remez exchange in 100-digit arithmetic and rounded to
// double (fit_polynomials.py beside this file prints them): relative error
// 2^-56.3 for sin, 2^-60.6 for cos, measured on the rounded coefficients.
// Each kernel ends in one rounding of a dominant term plus a correction about
// a tenth of it or less, so its evaluation error stays under 0.6 ulp
// (2^-52.7 relative); the reduction adds nothing that counts, so sin and cos
// are within 2^-52.7 and tan, a quotient, within 1.7 ulps, 2^-51.2.
#ifndef MORVEL_NUMERIC_SIN_COS_KERNELS_HPP
#define MORVEL_NUMERIC_SIN_COS_KERNELS_HPP

namespace morvel {
namespace elementary {

// sin r = r + r^3 S(r^2). rLow enters to first order only: the term dropped,
// rLow (cos r - 1), is below 2^-54 |r|.
inline double SinKernel(double rHigh, double rLow) {
    const double z = rHigh * rHigh;
    const double s = -0x1.5555555555548p-3 +
                     z * (0x1.111111110f7d0p-7 +
                          z * (-0x1.a01a019bfdf01p-13 +
                               z * (0x1.71de3567d4784p-19 +
                                    z * (-0x1.ae5e5a9285f8cp-26 + z * 0x1.5d8fd1fa05d56p-33))));
    return rHigh + (rLow + (rHigh * z) * s);
}

// cos r = 1 - r^2/2 + r^4 C(r^2). 1 - z/2 is split into its rounded value and
// the exact rounding error (Fast2Sum, 1 >= z/2), so only the final addition
// rounds at full weight; -rHigh rLow is the first-order effect of rLow.
inline double CosKernel(double rHigh, double rLow) {
    const double z = rHigh * rHigh;
    const double halfZ = 0.5 * z;
    const double high = 1.0 - halfZ;
    const double low = (1.0 - high) - halfZ;
    const double c = 0x1.5555555555553p-5 +
                     z * (-0x1.6c16c16c16134p-10 +
                          z * (0x1.a01a019e24efcp-16 +
                               z * (-0x1.27e4f9040bb80p-22 +
                                    z * (0x1.1eea895d2f3e5p-29 + z * -0x1.8ff9dcba34837p-37))));
    return high + (low + ((z * z) * c - rHigh * rLow));
}

}  // namespace elementary
}  // namespace morvel

#endif  // MORVEL_NUMERIC_SIN_COS_KERNELS_HPP
