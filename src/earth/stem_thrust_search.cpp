#include "earth/stem_thrust_search.hpp"

#include "numeric/float_representation.hpp"
#include "numeric/numeric_rules.hpp"
#include "numeric/wide_elementary.hpp"
#include "earth/backfill_surface.hpp"
#include "earth/tension_crack.hpp"

#include <algorithm>

namespace morvel {

namespace {

using elementary::ChooseBits;

// Values that are the same for every trial angle of one search. The
// trigonometric values of the fixed angles are taken once here; each is a
// pure function of its float argument, so the rows get the same bits as if
// they took them afresh.
struct SearchValues {
    float pi;
    float oneDegree;
    float degreesPerRadian;
    float phi;           // friction angle, rad
    float crackDepth;    // hc
    float seismicAngle;  // theta
    float cosTheta;
    float wallFriction;  // delta
    float surcharge;     // q: the inner-family surcharge
    float alpha;         // back-face angle from the vertical
    float tanAlpha;
    float cosAlpha;
    bool slope;          // HasSlope == 1
    float beta;          // slope angle; 0 without a slope
    float tanBeta;
    float sinBeta;
    float cosBeta;
    float cosAlphaLessBeta;
    float h;             // upper stem height
    float slopeHeight;   // hs, read only with a slope
    float unitWeight;
    float cohesion;
};

SearchValues FormSearchValues(const WallRecord& wall, float upperStemHeight,
                              std::uint8_t hasSlope) {
    SearchValues v{};
    // pi from atan(1) rounded to float and scaled by 4 in float: the same
    // float as everywhere else in the library.
    v.pi = PiFromSingleAtan();
    v.oneDegree = RadiansPerDegree(v.pi);
    v.degreesPerRadian = DegreesPerRadian(v.pi);
    v.phi = v.oneDegree * wall.FrictionAngle;
    v.crackDepth = CrackDepthOf(wall.Cohesion, wall.UnitWeight, v.phi, v.pi);
    v.seismicAngle = Atan(wall.SeismicCoefficient);
    v.cosTheta = Cos(v.seismicAngle);
    // Ordinary (kh <= 0) walls take two thirds of phi as the wall friction,
    // seismic ones half of phi; a NaN kh fails the test and counts as
    // seismic. 0x1.555556p-1 is 0.6666667, the float nearest 2/3.
    v.wallFriction = (wall.SeismicCoefficient <= 0.0f) ? (0x1.555556p-1f * v.phi) : (v.phi / 2.0f);
    v.surcharge = FlagIsSet(wall.SurchargeOn) ? wall.Surcharge : 0.0f;
    v.alpha = Atan(wall.BackBatter);
    v.tanAlpha = Tan(v.alpha);
    v.cosAlpha = Cos(v.alpha);
    v.slope = (hasSlope == 1);
    // SlopeGradient and SlopeHeight are not read without a slope.
    v.beta = SlopeAngleOf(wall, v.slope);
    v.slopeHeight = v.slope ? wall.SlopeHeight : 0.0f;
    v.tanBeta = Tan(v.beta);
    v.sinBeta = Sin(v.beta);
    v.cosBeta = Cos(v.beta);
    v.cosAlphaLessBeta = Cos(v.alpha - v.beta);
    v.h = upperStemHeight;
    v.unitWeight = wall.UnitWeight;
    v.cohesion = wall.Cohesion;
    return v;
}

// Whole degrees of an end of the angle range. The number of degrees x is the
// float product, widened to double exactly; the half degree is added in
// double, so it cannot round the float x a second time. A NaN x, or one whose
// rounded value lies outside the 32-bit range, has no whole-degree value: it
// becomes INT32_MIN degrees (TruncateToInt32), a start or end far below every
// real angle. The search below ends on such a range too: a start that low
// fills the table and stops; an end that low leaves every pass empty until
// the pass limit.
float ToWholeDegrees(float angle, double halfDegree, const SearchValues& v) {
    const float x = v.degreesPerRadian * angle;
    const std::int32_t whole = TruncateToInt32(static_cast<double>(x) + halfDegree);
    return static_cast<float>(whole) * v.oneDegree;
}

// Where the slip plane reaches hs - hc above the wall top, measured from the
// top of the stem back face, and how far the slope has risen there: at or
// above hs the crack stands behind the crest.
bool CrackBehindCrest(const SearchValues& v, float tanOmega) {
    const float riseToCrack = (v.h + v.slopeHeight) - v.crackDepth;
    const float reach = (v.tanAlpha * v.h) + (riseToCrack / tanOmega);
    const float slopeRise = reach * v.tanBeta;
    return slopeRise >= v.slopeHeight;
}

// The columns of one pass: each trial angle's elementary functions, then its
// wedge terms and thrust. Each is worked for all the pass's angles in one
// loop, which the compiler can give to vector operations; each angle still
// gets the same operations in the same grouping, so the same bits.
struct PassColumns {
    float tanOmega[kStemTrialRows];
    float sinOmega[kStemTrialRows];
    float cosOmegaLessAlpha[kStemTrialRows];
    float sinOmegaLessPhiPlusTheta[kStemTrialRows];  // sin((omega - phi) + theta)
    float cosInclination[kStemTrialRows];            // cos(((omega - phi) - alpha) - delta)
    // Sloping backfill: whether the angle's crack stands behind the crest;
    // the functions of the angles under the slope face (0 elsewhere).
    std::uint8_t behindCrest[kStemTrialRows];
    float sinOmegaLessBeta[kStemTrialRows];
    float cosOmega[kStemTrialRows];
    float run[kStemTrialRows];
    float slipLength[kStemTrialRows];
    float weight[kStemTrialRows];
    float thrust[kStemTrialRows];
};

// Wedge terms of the trial angles, level ground at the wall top: the wedge
// leans on the battered back face. Each grouping is that of the formula it
// implements; regrouping changes the last bit.
void LevelWedges(const SearchValues& v, int rows, PassColumns& c) {
    const float h = v.h;
    const float hc = v.crackDepth;
    const float gamma = v.unitWeight;
    const float tanAlpha = v.tanAlpha;
    const float cosAlpha = v.cosAlpha;
    const float q = v.surcharge;
    for (int i = 0; i < rows; ++i) {
        c.run[i] = ((h - hc) / c.tanOmega[i]) + (tanAlpha * h);
        c.slipLength[i] = (h - hc) / c.sinOmega[i];
        c.weight[i] = (((gamma / 2.0f) * ((((h * h) * c.cosOmegaLessAlpha[i]) / c.sinOmega[i]) -
                                          (((hc * hc) * cosAlpha) / c.tanOmega[i]))) /
                       cosAlpha) +
                      (c.run[i] * q);
    }
}

// Wedge terms of the trial angles under a sloping backfill: each angle's
// crack stands behind the crest or under the slope face (also when the rise
// is NaN), as c.behindCrest says. Both are formed for every angle and each
// keeps its own, chosen by the bits.
void SlopeWedges(const SearchValues& v, int rows, PassColumns& c) {
    const float h = v.h;
    const float hc = v.crackDepth;
    const float hs = v.slopeHeight;
    const float gamma = v.unitWeight;
    const float tanAlpha = v.tanAlpha;
    const float tanBeta = v.tanBeta;
    const float cosAlpha = v.cosAlpha;
    const float cosBeta = v.cosBeta;
    const float sinBeta = v.sinBeta;
    const float cosAlphaLessBeta = v.cosAlphaLessBeta;
    const float q = v.surcharge;
    for (int i = 0; i < rows; ++i) {
        const float tanOmega = c.tanOmega[i];
        const bool behindCrest = c.behindCrest[i] != 0;
        const float riseToCrack = (h + hs) - hc;
        const float crestLevel = h + hs;
        const float crestRun = ((riseToCrack / tanOmega) + (tanAlpha * h)) - (hs / tanBeta);
        const float crestSlip = riseToCrack / c.sinOmega[i];
        const float crestWeight =
            ((gamma / (cosAlpha * 2.0f)) *
             ((((c.cosOmegaLessAlpha[i] / c.sinOmega[i]) * (crestLevel * crestLevel)) -
               ((cosAlphaLessBeta / sinBeta) * (hs * hs))) -
              ((cosAlpha / tanOmega) * (hc * hc)))) +
            (crestRun * q);

        // Under the slope face Run is 0, and the surcharge term is kept as
        // written: 0 * q adds nothing for any finite q.
        const float sinOmegaLessBeta = c.sinOmegaLessBeta[i];
        const float faceRun = 0.0f;
        const float faceSlip =
            (((cosAlphaLessBeta / cosAlpha) * h) - (cosBeta * hc)) / sinOmegaLessBeta;
        const float faceWeight =
            ((gamma / (sinOmegaLessBeta * 2.0f)) *
             ((((c.cosOmegaLessAlpha[i] * cosAlphaLessBeta) / (cosAlpha * cosAlpha)) * (h * h)) -
              ((c.cosOmega[i] * cosBeta) * (hc * hc)))) +
            (faceRun * q);

        c.run[i] = ChooseBits(behindCrest, crestRun, faceRun);
        c.slipLength[i] = ChooseBits(behindCrest, crestSlip, faceSlip);
        c.weight[i] = ChooseBits(behindCrest, crestWeight, faceWeight);
    }
}

// Rows 0 .. rows-1 of one pass, at the angles omega[0 .. rows-1]: the
// elementary functions of all of them first, then the wedges, then the
// thrusts.
void FillRows(const SearchValues& v, const float* omega, int rows, StemTrialRow* table) {
    const auto n = static_cast<std::size_t>(rows);
    // Every angle sum or difference is rounded to float before its function
    // is taken.
    float omegaLessAlpha[kStemTrialRows];
    float omegaLessPhiPlusTheta[kStemTrialRows];
    float inclination[kStemTrialRows];
    for (int i = 0; i < rows; ++i) {
        const float omegaLessPhi = omega[i] - v.phi;
        omegaLessAlpha[i] = omega[i] - v.alpha;
        omegaLessPhiPlusTheta[i] = omegaLessPhi + v.seismicAngle;
        inclination[i] = (omegaLessPhi - v.alpha) - v.wallFriction;
    }
    PassColumns c;
    TanOfEach(omega, c.tanOmega, n);
    SinOfEach(omega, c.sinOmega, n);
    CosOfEach(omegaLessAlpha, c.cosOmegaLessAlpha, n);
    SinOfEach(omegaLessPhiPlusTheta, c.sinOmegaLessPhiPlusTheta, n);
    CosOfEach(inclination, c.cosInclination, n);

    if (!v.slope) {
        LevelWedges(v, rows, c);
    } else {
        // The rows under the slope face also take sin(omega - beta) and
        // cos omega.
        int faceRow[kStemTrialRows];
        float faceOmega[kStemTrialRows];
        float faceOmegaLessBeta[kStemTrialRows];
        std::size_t faceRows = 0;
        for (int i = 0; i < rows; ++i) {
            c.sinOmegaLessBeta[i] = 0.0f;
            c.cosOmega[i] = 0.0f;
            c.behindCrest[i] = CrackBehindCrest(v, c.tanOmega[i]) ? 1 : 0;
            if (c.behindCrest[i] == 0) {
                faceRow[faceRows] = i;
                faceOmega[faceRows] = omega[i];
                faceOmegaLessBeta[faceRows] = omega[i] - v.beta;
                ++faceRows;
            }
        }
        float faceSinOmegaLessBeta[kStemTrialRows];
        float faceCosOmega[kStemTrialRows];
        SinOfEach(faceOmegaLessBeta, faceSinOmegaLessBeta, faceRows);
        CosOfEach(faceOmega, faceCosOmega, faceRows);
        for (std::size_t k = 0; k < faceRows; ++k) {
            c.sinOmegaLessBeta[faceRow[k]] = faceSinOmegaLessBeta[k];
            c.cosOmega[faceRow[k]] = faceCosOmega[k];
        }
        SlopeWedges(v, rows, c);
    }

    // Force balance of the wedge with the seismic inertia force, cohesion on
    // the slip plane and the thrust inclined at delta to the back-face normal.
    const float cosTheta = v.cosTheta;
    const float cohesion = v.cohesion;
    for (int i = 0; i < rows; ++i) {
        c.thrust[i] = (((c.weight[i] / cosTheta) * c.sinOmegaLessPhiPlusTheta[i]) -
                       (cohesion * c.slipLength[i])) /
                      c.cosInclination[i];
    }
    for (int i = 0; i < rows; ++i) {
        StemTrialRow& row = table[i];
        row.SeismicAngle = v.seismicAngle;
        row.Angle = omega[i];
        row.Run = c.run[i];
        row.CrackDepth = v.crackDepth;
        row.SlipLength = c.slipLength[i];
        row.Weight = c.weight[i];
        row.WallFriction = v.wallFriction;
        row.Thrust = c.thrust[i];
    }
}

// One search. trace is null on the production path; it is written only once
// per pass and at the end, never per row.
//
// How the search always ends. The trial-wedge method widens the range ten
// degrees downward whenever the largest Thrust sits at the flattest angle
// (row 0; ties keep the earlier row, so equal thrusts count as sitting there),
// and on its own bounds neither the rows of a pass nor the number of passes:
// with h = 0 and no cohesion every Thrust is 0, every pass ties at row 0 and
// each restart only adds ten rows. The table has 90 rows, so:
//  1. A pass never writes beyond row 89. If omega is still <= omega_e at
//     i = 90, the search stops there and returns the Thrust of MaxRow among
//     the 90 rows filled, without a restart: a lower start would only need
//     more rows.
//  2. A restart happens only when omega_s - (OneDegree * 10) compares strictly
//     below omega_s (not for NaN or infinite starts, nor for starts so large
//     that the step is absorbed), and at most kStemSearchMaxPasses passes are
//     made. Only empty passes (omega_s > omega_e, from negative friction
//     angles or an end without a whole-degree value) can come near that
//     limit. Otherwise the search returns the current pass's Thrust of
//     MaxRow: 0 for a pass that filled no row, the zero of the cleared table.
// Wherever the unbounded method ends by itself within 90 rows, these rules
// give exactly its result.
float RunSearch(const WallRecord& wall, float upperStemHeight, std::uint8_t hasSlope,
                StemSearchTrace* trace) {
    const SearchValues v = FormSearchValues(wall, upperStemHeight, hasSlope);

    // The range of trial angles before whole degrees. pi / 4 and pi / 2 are
    // float quotients; (180 / pi) * (pi / 4) is exactly 45.
    float start;
    float end;
    const float quarterPi = v.pi / 4.0f;
    if (v.seismicAngle == 0.0f && v.slope && v.phi >= v.beta) {
        start = quarterPi +
                (((v.phi + v.beta) - Asin(v.sinBeta / Sin(v.phi))) / 2.0f);
        end = quarterPi + v.phi;
    } else if (v.seismicAngle == 0.0f) {
        start = quarterPi;
        end = quarterPi + v.phi;
    } else {
        // Seismic, also when theta is NaN.
        start = quarterPi;
        end = v.pi / 2.0f;
    }
    // The start goes one degree below its nearest whole degree, the end to its
    // nearest whole degree, halves upward. A NaN or out-of-range number of
    // degrees (HasSlope 1 with phi = beta = 0 gives asin(0 / 0)) has no whole
    // value; TruncateToInt32 makes it INT32_MIN degrees rather than undefined
    // behaviour, and the search still ends (see RunSearch).
    start = ToWholeDegrees(start, -0.5, v);
    end = ToWholeDegrees(end, 0.5, v);

    StemTrialTable table{};
    int passes = 0;
    for (;;) {
        ++passes;
        table.MaxRow = 0;
        // The trial angles of the pass, from omega_s up while they stay at or
        // below omega_e; a 91st one means the table is full.
        float omega[kStemTrialRows];
        int rows = 0;
        bool tableFull = false;
        for (int i = 0;; ++i) {
            const float angle = (static_cast<float>(i) * v.oneDegree) + start;
            if (!(end >= angle)) break;
            if (i == kStemTrialRows) {
                tableFull = true;
                break;
            }
            omega[i] = angle;
            rows = i + 1;
        }
        FillRows(v, omega, rows, table.Rows);
        for (int i = 0; i < rows; ++i) {
            // Strictly greater: ties keep the flatter angle, NaN never wins.
            if (table.Rows[i].Thrust > table.Rows[table.MaxRow].Thrust) {
                table.MaxRow = static_cast<std::int16_t>(i);
            }
        }

        if (trace != nullptr && passes <= StemSearchTrace::kRecordedPasses) {
            trace->Pass[passes - 1] = {start, end, static_cast<std::int16_t>(rows), table.MaxRow};
        }

        StemSearchEnd how = StemSearchEnd::PeakInside;
        if (tableFull) {
            how = StemSearchEnd::TableFull;
        } else if (table.Rows[0].Thrust >= table.Rows[table.MaxRow].Thrust) {
            // The peak is at the flattest angle tried (or the pass was empty
            // and both sides are the zero of the cleared table).
            const float lowered = start - (v.oneDegree * 10.0f);
            if (!(lowered < start)) {
                how = StemSearchEnd::StartNotLowered;
            } else if (passes >= kStemSearchMaxPasses) {
                how = StemSearchEnd::PassLimit;
            } else {
                start = lowered;
                // The next pass starts from a cleared table. Only the rows
                // this pass wrote can be non-zero, so an empty pass (the only
                // kind that can repeat many times) costs nothing to clear.
                std::fill_n(table.Rows, rows, StemTrialRow{});
                continue;
            }
        }

        if (trace != nullptr) {
            trace->Passes = passes;
            trace->End = how;
            trace->FinalTable = table;
        }
        return table.Rows[table.MaxRow].Thrust;
    }
}

}  // namespace

float SearchStemThrust(const WallRecord& wall, float upperStemHeight, std::uint8_t hasSlope) {
    return RunSearch(wall, upperStemHeight, hasSlope, nullptr);
}

float SearchStemThrust(const WallRecord& wall, float upperStemHeight, std::uint8_t hasSlope,
                       StemSearchTrace& trace) {
    trace = StemSearchTrace{};
    return RunSearch(wall, upperStemHeight, hasSlope, &trace);
}

}  // namespace morvel
