// The earth thrust on the part of the stem above a depth z below the wall
// top, by the library's own trial-wedge method for the stem: plane slip
// surfaces through the point of the back face at that depth, at whole-degree
// angles, each wedge with its weight (tension crack, backfill slope,
// surcharge), the cohesion on its slip plane and the seismic inertia, held by
// a thrust inclined at the wall friction δ to the back-face normal; the
// largest thrust is the one the stem carries, and the range of angles is
// widened ten degrees downward while the largest sits at the flattest angle.
//
// The library runs this search only where an inner slip plane meets the stem
// and hands back that one thrust (InnerWedgeInfo.StemThrust); the member
// design needs it at the sections it checks. So the search is ported here in
// single precision, with the library's own Sin, Cos, Tan, Atan and Asin from
// the numeric leaf and every sum, product and quotient grouped as the library
// groups it: at the height of an inner wedge's meeting point it gives the
// library's StemThrust to the last bit (a test compares them). The pair scan
// of a critical-pair chain takes it for the same reason, for the stem thrust
// of each inner wedge it forms itself (provisional_inner_wedges.hpp).
#ifndef MORVEL_WALL_STEM_EARTH_THRUST_HPP
#define MORVEL_WALL_STEM_EARTH_THRUST_HPP

#include "MorvelDLL.h"

namespace morvel_wall {

// One pass of the search over whole-degree trial angles: the angles and
// every term of a trial wedge that depends on the angle alone. A pass's
// angles depend only on the record (the range's ends and how often it was
// widened), never on the depth searched, so a table formed once serves every
// depth: the member design searches at least 17 depths of one stem (up to
// 1025 where Simpson's rule is refined), and would otherwise form the same
// sines, cosines, tangents and quotients at each of them.
// Each term is the value the search would form at that depth, with the same
// operands in the same grouping, so sharing it changes no bit.
struct StemThrustPass {
    static constexpr int kRows = 90;  // the library's work table holds 90 trial angles
    int rows = 0;                     // the angles tried
    bool full = false;                // the range needed a 91st angle: the search ends here
    float omega[kRows];
    float tanOmega[kRows], sinOmega[kRows], cosOmegaLessAlpha[kRows];
    float sinOmegaLessPhiPlusTheta[kRows], cosInclination[kRows];
    // Level backfill: (hc² cos α) / tan ω. Sloping backfill, crack behind the
    // crest: cos(ω − α) / sin ω and (cos α / tan ω) hc²; under the slope
    // face: sin(ω − β), γ / (2 sin(ω − β)), the weight's factor
    // (cos(ω − α) cos(α − β)) / cos² α and its crack term (cos ω cos β) hc².
    float levelCrackTerm[kRows];
    float cosOverSin[kRows], slopeCrackTerm[kRows];
    float sinOmegaLessBeta[kRows], faceWeightFactor[kRows], faceDepthFactor[kRows];
    float faceCrackTerm[kRows];
};

// The constants of the search for one record, formed once: the angles, the
// crack depth and the wall friction depend on the record, not on z.
struct StemThrustSearch {
    float pi = 0, oneDegree = 0, degreesPerRadian = 0;
    float phi = 0;           // friction angle, rad
    float crackDepth = 0;    // hc, m
    float seismicAngle = 0;  // θ = atan(kh)
    float cosTheta = 0;
    float wallFriction = 0;  // δ: 2φ/3 with kh = 0, φ/2 with kh > 0
    float surcharge = 0;     // q when SurchargeOn, else 0
    float alpha = 0;         // back-face angle from the vertical, atan(BackBatter)
    float tanAlpha = 0, cosAlpha = 0;
    bool slope = false;
    float beta = 0, tanBeta = 0, sinBeta = 0, cosBeta = 0, cosAlphaLessBeta = 0;
    float slopeHeight = 0;
    float unitWeight = 0, cohesion = 0;
    // cos(α + δ) in single precision: the horizontal share of the thrust.
    float horizontalShare = 0;
    // The range's ends in whole degrees, before any widening.
    float start = 0, end = 0;
    // (cos(α − β) / sin β) hs², the slope's part of a wedge behind the crest.
    float slopeTerm = 0;
    // The first passes as the search has made them, kept for the next depth;
    // a search that widens further forms its later passes anew each time.
    static constexpr int kKeptPasses = 2;
    int passesKept = 0;
    StemThrustPass passes[kKeptPasses];
    StemThrustPass scratch;
};

// record: the case's WallRecord (kh, surcharge, SurchargeOn as the case has
// them); slope: the description's Slope flag (the backfill rises from the
// wall top).
StemThrustSearch FormStemThrustSearch(const WallRecord& record, bool slope);

// The same into a search kept elsewhere (its tables are some 18 kB: a
// caller deep in a sizing's calls keeps them off its stack, which in
// WebAssembly is small and has no guard).
void FormStemThrustSearch(const WallRecord& record, bool slope, StemThrustSearch& search);

// The thrust P (force/m, inclined at δ) on the stem part of height h above
// the point searched, as the library's search returns it: the value of its
// formulas even where they describe no wedge (h below the crack depth). The
// search keeps the tables of the passes it made for the next depth.
float StemThrustAbove(StemThrustSearch& search, float h);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_STEM_EARTH_THRUST_HPP
