// The five functions under verification, and what the program needs to know
// of each: its name, its symmetry, the library's entry points.
#ifndef MORVEL_EXHAUSTIVE_ELEMENTARY_FUNCTION_KIND_HPP
#define MORVEL_EXHAUSTIVE_ELEMENTARY_FUNCTION_KIND_HPP

#include "numeric/elementary_functions.hpp"
#include "numeric/wide_elementary.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvel_exhaustive {

enum class Function { kSin, kCos, kTan, kAsin, kAtan };

constexpr std::array<Function, 5> kAllFunctions = {Function::kSin, Function::kCos, Function::kTan,
                                                   Function::kAsin, Function::kAtan};

struct FunctionInfo {
    Function function;
    std::string_view name;        // "sin"
    std::string_view table_name;  // "Sin", as in kSinHardCases
    bool odd;                     // f(-x) = -f(x); otherwise even
    float (*final_function)(float);
    morvel::elementary::FastResult (*fast_function)(float);
    // The several-argument form, on a chosen path.
    void (*each_function)(const float*, float*, std::size_t, morvel::elementary::WidePath);
};

inline const FunctionInfo& Info(Function f) {
    using namespace morvel;
    using namespace morvel::elementary;
    static const FunctionInfo infos[] = {
        {Function::kSin, "sin", "Sin", true, &Sin, &SinFast, &SinOfEach},
        {Function::kCos, "cos", "Cos", false, &Cos, &CosFast, &CosOfEach},
        {Function::kTan, "tan", "Tan", true, &Tan, &TanFast, &TanOfEach},
        {Function::kAsin, "asin", "Asin", true, &Asin, &AsinFast, &AsinOfEach},
        {Function::kAtan, "atan", "Atan", true, &Atan, &AtanFast, &AtanOfEach},
    };
    return infos[static_cast<int>(f)];
}

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_ELEMENTARY_FUNCTION_KIND_HPP
