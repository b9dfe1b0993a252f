// The "Stability" object of a wall description: what the stability and slab
// shear checks need beyond the wall itself. Every value is a double: the
// checks are the host's statics in double precision, and the library never
// sees these values. The defaults are those of the field table
// (input_fields.cpp), set by the reader for members left out.
#ifndef MORVEL_WALL_STABILITY_INPUT_HPP
#define MORVEL_WALL_STABILITY_INPUT_HPP

namespace morvel_wall {

struct StabilityInput {
    double baseFriction = 0;          // μ
    double baseAdhesion = 0;          // cB, kN/m²
    double allowableBearing = 0;      // qa, kN/m²
    double concreteUnitWeight = 0;    // γc, kN/m³
    double thrustHeightRatio = 0;     // thrust height / ground height at the virtual back face
    double slidingFactor = 0;         // least Fs, ordinary case
    double seismicSlidingFactor = 0;  // least Fs, seismic case
    double eccentricityDivisor = 0;   // |e| <= B / n, ordinary case
    double seismicEccentricityDivisor = 0;
    double seismicBearingFactor = 0;  // seismic allowable bearing = factor x qa
    bool shearStressGiven = false;    // the slab shear checks run
    double allowableShearStress = 0;  // τa, N/mm²

    // The members in bending, by allowable stresses: both given or neither.
    bool concreteStressGiven = false;
    double concreteAllowableStress = 0;  // σca, N/mm²
    bool steelStressGiven = false;
    double steelAllowableStress = 0;     // σsa, N/mm²
    double modularRatio = 0;             // n = Es / Ec
    double seismicStressFactor = 0;      // σca, σsa and τa are multiplied by it in the seismic case

    // The design cases and the conventions that decide them; each default
    // is the side that does not flatter the wall.
    bool surchargeInSeismicCase = false;  // the surcharge acts in the seismic case too
    bool surchargeResists = false;        // the surcharge over the heel counts in Mr and μ ΣV
    bool singleThrustHeight = false;      // the whole PH at thrustHeightRatio x h
    double seismicThrustHeightRatio = 0;  // height of the seismic increment / h
    bool heelShearAtStemFace = true;      // the heel's shear section at the stem back face
};

}  // namespace morvel_wall

#endif  // MORVEL_WALL_STABILITY_INPUT_HPP
