/*
 * Builds the list of statements, each with its reason or reference, that explains how one design
 * case was calculated. Entries are appended in a fixed order; some are always there, some change
 * their wording with the case's choices, and some appear only when the matching check or load took
 * part. The choices are read from the input kept inside the analysis, the rest from its results,
 * so the list follows the case it is given and not the wall as a whole.
 */
#include "reports/design_conventions.hpp"

namespace morvel_wall {

// A case without seismic load, slab checks or member checks gets seven entries; with all three it
// gets ten.
std::vector<DesignConvention> DesignConventions(const StabilityAnalysis& a) {
    const StabilityInput& g = a.given;
    std::vector<DesignConvention> list;
    list.push_back({"The wall is analysed on its virtual back face, the vertical through the heel "
                    "end: the soil between the stem and that face moves with the wall, and the "
                    "thrust of the case's critical wedge pair acts on it.",
                    "the trial-wedge method on a virtual back face"});
    list.push_back({"Moments are taken about the toe end of the footing underside; V is positive "
                    "downward, H towards the toe.",
                    "statics of the wall as a rigid body"});
    list.push_back({"The soil over the toe is ignored.",
                    "on the safe side: it may be dug away in front of the wall"});
    // Statement and reference both turn on surchargeResists. Change them together, or the text
    // would cite a source for the opposite rule.
    list.push_back(
        {std::string("The surcharge lies on the heel only on level ground and only when "
                     "SurchargeOn is true, and ") +
             (g.surchargeResists
                  ? "counts as resisting in sliding and overturning (SurchargeResists)."
                  : "never resists in sliding and overturning; bearing and the slabs take the "
                    "larger effect with and without it."),
         g.surchargeResists ? "the engineer's choice for a permanent surcharge"
                            : "EN 1990, Table A1.2(A): γQ = 0 where favourable; EN 1997-1, "
                              "2.4.7.3"});
    // Exactly one of these two entries is added, so the thrust's point of action is stated once in
    // every list.
    if (g.singleThrustHeight) {
        list.push_back({"The whole PH acts at ThrustHeightRatio × h (SingleThrustHeight).",
                        "the triangular pressure of the trial-wedge method"});
    } else {
        list.push_back({"PH is split: the soil's part at ThrustHeightRatio × h, the surcharge's "
                        "at h/2 (a uniform pressure), the seismic increment at "
                        "SeismicThrustHeightRatio × h; PV acts at the virtual back face.",
                        "Craig's Soil Mechanics (active pressure with a surcharge); Seed and "
                        "Whitman (1970), Design of earth retaining structures for dynamic "
                        "loads"});
    }
    list.push_back({"Adhesion acts over the width that bears: B under a trapezoid, 3 d' under a "
                    "triangle.",
                    "EN 1997-1, 6.5.3(12): the effective base area A'"});
    // A case with kh = 0 leaves this out, so the static and the seismic case of one wall can have
    // lists of different length.
    if (a.seismicCoefficient > 0) {
        list.push_back({"The inertia kh × W of the concrete and the soil on the heel acts at "
                        "their centroids, towards the toe; the seismic thrust is the "
                        "library's trial-wedge search with kh.",
                        "the pseudo-static (seismic coefficient) method"});
    }
    list.push_back({"No groundwater, no uplift and no passive resistance in front of the toe.",
                    "on the safe side for a drained backfill"});
    // The toe half of the sentence is fixed; only the heel's section depends on the input. Without
    // slab checks there is no section to explain.
    if (a.slabChecks) {
        list.push_back({std::string("The toe slab is checked in shear at T0/2 from the stem "
                                    "face; the heel slab ") +
                            (g.heelShearAtStemFace ? "at the stem back face, where it hangs "
                                                     "from the stem (HeelShearAtStemFace)."
                                                   : "at T0/2 from it, as the toe."),
                        "ACI 318-19, 7.4.3.2 and 9.4.3.2 with R9.4.3.2: a support that puts "
                        "the member's end in tension has its critical section at its face"});
    }
    // Left out when the case has no member checks, since no stresses were then worked out.
    if (a.memberChecks) {
        list.push_back({"The members are singly reinforced rectangles b = 1000 mm wide, cracked "
                        "and elastic, checked by allowable stresses; the stem's moment is the "
                        "integral of the trial-wedge thrust on its back face.",
                        "allowable-stress design with the modular ratio n"});
    }
    return list;
}

}  // namespace morvel_wall
