// The three correction tables of the concrete's allowable shear stress and
// their lookups: Ce for the effective depth, Cpt for the tension-steel ratio,
// Cdc for the shear-span ratio of the footing slabs.
#ifndef MORVEL_SHEAR_CORRECTION_TABLES_HPP
#define MORVEL_SHEAR_CORRECTION_TABLES_HPP

namespace morvel {

// One point of a piecewise-linear factor: argument x, factor y.
struct CorrectionPoint {
    float x;
    float y;
};

inline constexpr int kCorrectionRows = 5;

// Each table stands in ascending x; every value is the float nearest to the
// decimal written. The factor is held at the first row's y below the table
// and at the last row's y above it.

// x: effective depth d (mm); y: Ce, falling as the section deepens.
inline constexpr CorrectionPoint Ce補正[kCorrectionRows] = {
    {300.0f, 1.4f}, {1000.0f, 1.0f}, {3000.0f, 0.7f}, {5000.0f, 0.6f}, {10000.0f, 0.5f}};

// x: tension-steel ratio pt (%); y: Cpt, rising with the steel.
inline constexpr CorrectionPoint Cpt補正[kCorrectionRows] = {
    {0.1f, 0.7f}, {0.2f, 0.9f}, {0.3f, 1.0f}, {0.5f, 1.2f}, {1.0f, 1.5f}};

// x: shear-span ratio a/d; y: Cdc, falling as the span lengthens.
inline constexpr CorrectionPoint Cdc補正[kCorrectionRows] = {
    {0.5f, 6.4f}, {1.0f, 4.0f}, {1.5f, 2.5f}, {2.0f, 1.6f}, {2.5f, 1.0f}};

// Ce for the effective depth d in mm, 0.5 to 1.4. A depth equal to a table x
// is interpolated in the interval below it. NaN gives 0.5.
float LookupCe(float d);

// Cpt for the tension-steel ratio pt in percent, 0.7 to 1.5. A ratio equal to
// a table x is interpolated in the interval above it. NaN gives 1.5.
float LookupCpt(float pt);

// Cdc for the shear-span ratio r = a/d, 1.0 to 6.4. A ratio equal to a table
// x is interpolated in the interval above it. NaN gives 1.0.
float LookupCdc(float r);

}  // namespace morvel

#endif  // MORVEL_SHEAR_CORRECTION_TABLES_HPP
