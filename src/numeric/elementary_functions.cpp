// Provisional evaluation through the platform's double functions, rounded to
// float; this is what the library has always computed.
#include "numeric/elementary_functions.hpp"

#include <cmath>

namespace morvel {
namespace elementary {

FastResult SinFast(float x) { return {static_cast<float>(std::sin(static_cast<double>(x))), true}; }
FastResult CosFast(float x) { return {static_cast<float>(std::cos(static_cast<double>(x))), true}; }
FastResult TanFast(float x) { return {static_cast<float>(std::tan(static_cast<double>(x))), true}; }
FastResult AsinFast(float x) { return {static_cast<float>(std::asin(static_cast<double>(x))), true}; }
FastResult AtanFast(float x) { return {static_cast<float>(std::atan(static_cast<double>(x))), true}; }

}  // namespace elementary

float Sin(float x) { return elementary::SinFast(x).value; }
float Cos(float x) { return elementary::CosFast(x).value; }
float Tan(float x) { return elementary::TanFast(x).value; }
float Asin(float x) { return elementary::AsinFast(x).value; }
float Atan(float x) { return elementary::AtanFast(x).value; }

}  // namespace morvel
