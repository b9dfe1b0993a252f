// The pair scan asks Kaidoatu only for the outer wedges that can hold a
// row's maximum (thrust_estimates.hpp). It must give, bit for bit, what the
// scan of every pair gives: each row's largest thrust and its first of
// equals, the critical pair with its row of records, and the count of pairs
// left out for a noise divisor; and the scan of the critical pair alone (a
// design case's chain), which leaves out whole rows and forms its inner
// wedges itself, the same critical pair, with every inner wedge it formed
// equal to the library's. And the estimate's bound must hold: every pair's
// thrust from Kaidoatu lies within half its bound of the estimate (the bound
// is twice the sum of the error terms).
//
// Walls: the bundled examples and fuzz seeds, the varied benchmark walls,
// each also with cohesion and seismic coefficients of its own, and the
// records of the chain golden walls and the golden corpus (degenerate
// records among them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "earth/chain_golden_walls.h"
#include "earth_pressure/thrust_estimates.hpp"
#include "earth_pressure/trial_wedge_validity.hpp"
#include "earth_pressure/wall_analysis.hpp"
#include "earth_pressure/wall_analysis_phases.hpp"
#include "earth_pressure/wedge_families.hpp"
#include "float_bits.hpp"
#include "golden/corpus_inputs.h"
#include "hand_wall.hpp"
#include "sweep/wall_run.hpp"
#include "varied_wall_descriptions.hpp"

namespace {

using morvel_wall::InnerScanRow;
using morvel_wall::WallAnalysis;
using morvel_wall::WallInput;

using morvel_test::Bits;
using morvel_test::ReadText;

template <typename Record>
bool SameRecord(const Record& x, const Record& y) {
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// What the scan of every pair finds: each inner wedge's row of records from
// one Kaidoatu call over all scanned outer wedges, read pair by pair.
struct EveryPairScan {
    std::vector<InnerScanRow> rows;
    bool found = false;
    int32_t criticalOuter = -1, criticalInner = -1;
    std::vector<PressureRecord> criticalPressures;
    InnerWedgeInfo criticalInfo{};
    int32_t excludedPairs = 0;
};

EveryPairScan ScanEveryPair(const WallInput& input, const WallAnalysis& a) {
    EveryPairScan scan;
    const float phi = a.oneDegree * input.wall.FrictionAngle;
    const int32_t first = a.outerScanFirst;
    const int32_t scanned = a.outerScanEnd - first;
    if (scanned <= 0) return scan;
    float runningMaximum = -std::numeric_limits<float>::infinity();
    std::vector<PressureRecord> pressures(static_cast<std::size_t>(scanned));
    for (int32_t j = 0; j < a.innerScanEnd; ++j) {
        const WedgeRecord& inner = a.innerWedges[static_cast<std::size_t>(j)];
        InnerWedgeInfo info{};
        info.StemThrust = a.innerStemThrust[static_cast<std::size_t>(j)];
        Kaidoatu(&input.wall, &a.outerWedges[static_cast<std::size_t>(first)], &inner,
                 static_cast<int16_t>(scanned), 0.0f, pressures.data(), &info);
        InnerScanRow row;
        row.inner = j;
        row.stemThrust = info.StemThrust;
        const bool innerIsTrial = morvel_wall::IsTrialWedge(inner, a.innerRange.fromDegrees + j);
        int32_t raisedAt = -1;
        for (int32_t k = 0; k < scanned && innerIsTrial; ++k) {
            const WedgeRecord& outer = a.outerWedges[static_cast<std::size_t>(first + k)];
            const PressureRecord& p = pressures[static_cast<std::size_t>(k)];
            if (!morvel_wall::IsTrialWedge(outer, a.outerRange.fromDegrees + first + k)) continue;
            if (p.Angle == 0.0f || std::isnan(p.HorizontalThrust)) continue;
            if (morvel_wall::DivisorIsRoundingNoise(outer.Angle, inner.Angle, phi)) {
                ++scan.excludedPairs;
                continue;
            }
            if (row.bestOuter < 0 || p.HorizontalThrust > row.bestThrust) {
                row.bestOuter = first + k;
                row.bestThrust = p.HorizontalThrust;
            }
            if (p.HorizontalThrust > runningMaximum) {
                runningMaximum = p.HorizontalThrust;
                raisedAt = k;
            }
        }
        if (raisedAt >= 0) {
            row.raisedMaximum = true;
            scan.found = true;
            scan.criticalOuter = first + raisedAt;
            scan.criticalInner = j;
            scan.criticalPressures = pressures;
            scan.criticalInfo = info;
        }
        scan.rows.push_back(row);
    }
    return scan;
}

// Counts over all walls, so that the test shows its cases were met.
struct Tally {
    long boundedPairs = 0;
    long unboundedPairs = 0;
    long noisePairs = 0;
    long walls = 0;
    long rows = 0;
    long trialPairs = 0;           // pairs of trial wedges in the rows of trial inner wedges
    long askedPairs = 0;           // those the scan's rule asks of Kaidoatu
    long provisionalWedges = 0;    // inner wedges a critical-pair scan forms itself
    long provisionalLeft = 0;      // those it never asks the library for
    double largestErrorShare = 0;  // |PH - estimate| / bound, at most 1/2
};

// Every worked pair of the trial wedges of a scan that has run: Kaidoatu's
// thrust against the estimate the scan used.
void ExpectBoundsHold(const WallInput& input, const WallAnalysis& a, Tally& tally) {
    const int32_t first = a.outerScanFirst;
    const int32_t scanned = a.outerScanEnd - first;
    if (scanned <= 0) return;
    const morvel_wall::ThrustEstimateTerms& terms = a.thrustScan.terms;
    std::vector<double> estimate(static_cast<std::size_t>(scanned));
    std::vector<double> bound(estimate.size());
    std::vector<PressureRecord> pressures(estimate.size());
    for (int32_t j = 0; j < a.innerScanEnd; ++j) {
        const auto sj = static_cast<std::size_t>(j);
        const WedgeRecord& inner = a.innerWedges[sj];
        InnerWedgeInfo info{};
        info.StemThrust = a.innerStemThrust[sj];
        Kaidoatu(&input.wall, &a.outerWedges[static_cast<std::size_t>(first)], &inner,
                 static_cast<int16_t>(scanned), 0.0f, pressures.data(), &info);
        morvel_wall::EstimateRowThrusts(terms, sj, inner, info.StemThrust, estimate.data(),
                                        bound.data());
        // How many pairs of the row the scan's rule asks for.
        if (morvel_wall::IsTrialWedge(inner, a.innerRange.fromDegrees + j)) {
            double floor = -std::numeric_limits<double>::infinity();
            std::vector<std::size_t> trial;
            for (std::size_t k = 0; k < estimate.size() && pressures[k].Angle != 0.0f; ++k) {
                const WedgeRecord& outer = a.outerWedges[static_cast<std::size_t>(first) + k];
                if (!morvel_wall::IsTrialWedge(
                        outer, a.outerRange.fromDegrees + first + static_cast<int32_t>(k))) {
                    continue;
                }
                trial.push_back(k);
                floor = std::max(floor, estimate[k] - bound[k]);
            }
            ++tally.rows;
            tally.trialPairs += static_cast<long>(trial.size());
            for (const std::size_t k : trial) {
                if (estimate[k] + bound[k] >= floor) ++tally.askedPairs;
            }
        }
        for (std::size_t k = 0; k < estimate.size(); ++k) {
            const PressureRecord& p = pressures[k];
            if (p.Angle == 0.0f) break;  // not worked: Kaidoatu stopped
            if (!std::isfinite(bound[k])) {
                ++tally.unboundedPairs;
                continue;
            }
            ++tally.boundedPairs;
            const double error = std::fabs(static_cast<double>(p.HorizontalThrust) - estimate[k]);
            ASSERT_LE(error, bound[k] / 2)
                << "inner " << j << ", outer " << first + static_cast<int32_t>(k) << ": PH "
                << p.HorizontalThrust << ", estimate " << estimate[k];
            if (error / bound[k] > tally.largestErrorShare) {
                tally.largestErrorShare = error / bound[k];
            }
        }
    }
}

void ExpectSameScan(const WallInput& input, const WallAnalysis& a, const std::string& name,
                    Tally& tally) {
    SCOPED_TRACE(name);
    ++tally.walls;
    const EveryPairScan every = ScanEveryPair(input, a);
    ASSERT_EQ(a.innerScan.size(), every.rows.size());
    for (std::size_t j = 0; j < every.rows.size(); ++j) {
        const InnerScanRow& x = a.innerScan[j];
        const InnerScanRow& y = every.rows[j];
        EXPECT_EQ(x.bestOuter, y.bestOuter) << "row " << j;
        EXPECT_EQ(Bits(x.bestThrust), Bits(y.bestThrust)) << "row " << j;
        EXPECT_EQ(x.raisedMaximum, y.raisedMaximum) << "row " << j;
        EXPECT_EQ(Bits(x.stemThrust), Bits(y.stemThrust)) << "row " << j;
    }
    EXPECT_EQ(a.found, every.found);
    EXPECT_EQ(a.excludedPairs, every.excludedPairs);
    tally.noisePairs += every.excludedPairs;
    if (every.found) {
        EXPECT_EQ(a.criticalOuter, every.criticalOuter);
        EXPECT_EQ(a.criticalInner, every.criticalInner);
        ASSERT_EQ(a.criticalPressures.size(), every.criticalPressures.size());
        for (std::size_t k = 0; k < every.criticalPressures.size(); ++k) {
            EXPECT_TRUE(SameRecord(a.criticalPressures[k], every.criticalPressures[k])) << k;
        }
        const auto critical = static_cast<std::size_t>(every.criticalOuter - a.outerScanFirst);
        EXPECT_TRUE(SameRecord(a.critical, every.criticalPressures[critical]));
        EXPECT_EQ(std::memcmp(&a.criticalInfo, &every.criticalInfo, sizeof a.criticalInfo), 0);
    }
    ExpectBoundsHold(input, a, tally);
}

// A scan of the critical pair alone (a design case's chain, a sweep's row)
// finds the critical pair of the scan of every pair, its row and info, and
// the whole count of noise divisors.
void ExpectSameCriticalPair(const WallAnalysis& a, const EveryPairScan& every) {
    EXPECT_TRUE(a.innerScan.empty());
    EXPECT_EQ(a.found, every.found);
    EXPECT_EQ(a.excludedPairs, every.excludedPairs);
    if (!every.found) return;
    EXPECT_EQ(a.criticalOuter, every.criticalOuter);
    EXPECT_EQ(a.criticalInner, every.criticalInner);
    EXPECT_TRUE(a.criticalPressures.empty());
    const auto critical = static_cast<std::size_t>(every.criticalOuter - a.outerScanFirst);
    EXPECT_TRUE(SameRecord(a.critical, every.criticalPressures[critical]));
    EXPECT_TRUE(SameRecord(a.criticalInfo, every.criticalInfo));
}

// The families a critical-pair scan forms: every inner wedge, the ones the
// host forms for itself included, has the library's bits.
void ExpectLibraryWedges(const WallAnalysis& library, const WallAnalysis& a, Tally& tally) {
    ASSERT_EQ(a.innerWedges.size(), library.innerWedges.size());
    ASSERT_EQ(a.outerWedges.size(), library.outerWedges.size());
    for (std::size_t j = 0; j < a.innerWedges.size(); ++j) {
        EXPECT_TRUE(SameRecord(a.innerWedges[j], library.innerWedges[j])) << "inner " << j;
        EXPECT_EQ(Bits(a.innerStemThrust[j]), Bits(library.innerStemThrust[j])) << "inner " << j;
        tally.provisionalWedges += a.innerProvisional[j];
    }
    EXPECT_EQ(std::memcmp(a.outerWedges.data(), library.outerWedges.data(),
                          a.outerWedges.size() * sizeof(WedgeRecord)),
              0);
}

// The chain of one record: its families, then both kinds of scan, the
// critical pair's on families of its own.
void ExpectSameScanOfRecord(const WallInput& input, const std::string& name, Tally& tally) {
    WallAnalysis a;
    std::string error;
    if (!morvel_wall::PrepareWallAnalysis(input, a, error)) return;
    WallAnalysis critical = a;
    morvel_wall::FormWedgeFamilies(input, a);
    morvel_wall::ScanWedgePairs(input, a);
    ExpectSameScan(input, a, name, tally);

    SCOPED_TRACE(name + ", the critical pair alone");
    morvel_wall::FormWedgeFamilies(input, critical, morvel_wall::ScanExtent::CriticalPairOnly);
    ExpectLibraryWedges(a, critical, tally);
    morvel_wall::ScanWedgePairs(input, critical, morvel_wall::ScanExtent::CriticalPairOnly);
    ExpectSameCriticalPair(critical, ScanEveryPair(input, a));
    EXPECT_EQ(critical.provisionalDisagreements, 0);
    EXPECT_EQ(critical.excludedInnerWedges, a.excludedInnerWedges);
    for (const uint8_t left : critical.innerProvisional) tally.provisionalLeft += left;
}

// A description: the wall as described, then with cohesion and seismic
// coefficients of its own, which move the maximum and the bounds.
void ExpectSameScanOfDescription(const std::string& text, const std::string& name, Tally& tally) {
    morvel_wall::WallRun run;
    std::string error;
    if (!morvel_wall::RunWall(text, name, run, error)) return;  // refused before any scan
    ExpectSameScan(run.input, run.analysis, name, tally);
    ExpectSameScanOfRecord(run.input, name + " as a record", tally);
    for (const float cohesion : {0.0f, 15.0f}) {
        for (const float kh : {0.0f, 0.12f, 0.3f}) {
            WallInput input = run.input;
            input.wall.Cohesion = cohesion;
            input.wall.SeismicCoefficient = kh;
            ExpectSameScanOfRecord(
                input, name + " with c " + std::to_string(cohesion) + ", kh " + std::to_string(kh),
                tally);
        }
    }
}

WallInput RecordInput(const WallRecord& wall, int32_t slopeFlag) {
    WallInput input;
    input.wall = wall;
    input.slope = (static_cast<uint32_t>(slopeFlag) & 0xFFFFu) == 0xFFFFu;
    return input;
}

TEST(PairScan, DescribedWallsGiveTheScanOfEveryPair) {
    Tally tally;
    for (const char* folder : {MORVEL_WALL_EXAMPLES, MORVEL_WALL_FUZZ_SEEDS}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".json") continue;
            ExpectSameScanOfDescription(ReadText(entry.path().string()),
                                        entry.path().filename().string(), tally);
        }
    }
    const std::vector<std::string> texts = morvel_test::VariedWallDescriptions(MORVEL_VARIED_WALLS);
    for (std::size_t row = 0; row < texts.size(); ++row) {
        ExpectSameScanOfDescription(texts[row], "varied row " + std::to_string(row), tally);
    }
    EXPECT_GT(tally.walls, 1800);
    EXPECT_GT(tally.boundedPairs, 1000000);
    EXPECT_LE(tally.largestErrorShare, 0.5);
    // The bound is tight enough to leave most pairs out: a bound that had
    // grown useless would still give the right scan, with every pair asked.
    EXPECT_LT(tally.askedPairs * 10, tally.trialPairs);
    // Likewise most inner wedges of a critical-pair scan are never asked
    // of the library.
    EXPECT_GT(tally.provisionalWedges, 5000);
    EXPECT_LT((tally.provisionalWedges - tally.provisionalLeft) * 4, tally.provisionalWedges);
    std::printf(
        "%ld walls, %ld pairs bounded, %ld without a bound, %ld noise divisors; "
        "largest error %.3g of the bound; %.2f of %.1f pairs asked a row; "
        "%ld of %ld provisional inner wedges of the critical-pair scans not asked\n",
        tally.walls, tally.boundedPairs, tally.unboundedPairs, tally.noisePairs,
        tally.largestErrorShare,
        static_cast<double>(tally.askedPairs) / static_cast<double>(tally.rows),
        static_cast<double>(tally.trialPairs) / static_cast<double>(tally.rows),
        tally.provisionalLeft, tally.provisionalWedges);
}

// Walls the reader would refuse or that design never sees, built from the
// bundled example: divisors that are rounding noise (level backfill, φ =
// 75°), wedges that the tension crack cuts off, thrusts beyond the float
// range and near the bottom of it, and a nearly frictionless soil.
TEST(PairScan, EdgeWallsGiveTheScanOfEveryPair) {
    morvel_wall::WallRun run;
    std::string error;
    ASSERT_TRUE(morvel_wall::RunWall(ReadText(MORVEL_WALL_EXAMPLE), "example", run, error))
        << error;
    struct Case {
        const char* what;
        float friction, cohesion, kh, surcharge, unitWeight;
        bool slope;
    };
    const WallRecord& w = run.input.wall;
    const Case cases[] = {
        {"level, φ 75°: noise divisors", 75.0f, 0.0f, 0.0f, w.Surcharge, w.UnitWeight, false},
        {"level, φ 75°, kh 0.2", 75.0f, 0.0f, 0.2f, w.Surcharge, w.UnitWeight, false},
        {"cohesion 30: the crack cuts wedges off", w.FrictionAngle, 30.0f, 0.0f, w.Surcharge,
         w.UnitWeight, true},
        {"surcharge 1e37: thrusts beyond the float range", w.FrictionAngle, 0.0f, 0.0f, 1.0e37f,
         w.UnitWeight, true},
        {"surcharge 3e38: infinite weights", w.FrictionAngle, 0.0f, 0.1f, 3.0e38f, w.UnitWeight,
         true},
        {"unit weight 1e-36, no surcharge: thrusts near the float range's bottom", w.FrictionAngle,
         0.0f, 0.0f, 0.0f, 1.0e-36f, true},
        {"φ 0.5°", 0.5f, 0.0f, 0.0f, w.Surcharge, w.UnitWeight, true},
    };
    Tally tally;
    for (const Case& c : cases) {
        WallInput input = run.input;
        input.slope = c.slope;
        input.wall.FrictionAngle = c.friction;
        input.wall.Cohesion = c.cohesion;
        input.wall.SeismicCoefficient = c.kh;
        input.wall.Surcharge = c.surcharge;
        input.wall.UnitWeight = c.unitWeight;
        ExpectSameScanOfRecord(input, c.what, tally);
    }
    EXPECT_EQ(tally.walls, static_cast<long>(std::size(cases)));
    EXPECT_GT(tally.noisePairs, 0);
    EXPECT_GT(tally.unboundedPairs, 0);
}

// An inner wedge the host formed differently from the library is found when
// its row is asked: the scan then takes every wedge from the library and
// gives the library's critical pair all the same. The fixture's wedge weighs
// four times the library's, which lifts its row's thrusts far enough to be
// asked.
TEST(PairScan, AProvisionalWedgeThatDiffersIsReplacedAndTheScanRunsAgain) {
    morvel_wall::WallRun run;
    std::string error;
    using morvel_test::Changed;
    const std::string battered =
        Changed(morvel_test::kHandWall, "\"BackBatter\": 0.0", "\"BackBatter\": 0.05");
    ASSERT_TRUE(morvel_wall::RunWall(
        Changed(battered, "\"SeismicCoefficient\": 0.0", "\"SeismicCoefficient\": 0.2"),
        "hand wall, battered, seismic", run, error))
        << error;
    const WallInput& input = run.input;
    WallAnalysis a;
    ASSERT_TRUE(morvel_wall::PrepareWallAnalysis(input, a, error)) << error;
    WallAnalysis critical = a;
    morvel_wall::FormWedgeFamilies(input, a);
    morvel_wall::ScanWedgePairs(input, a);
    ASSERT_TRUE(a.found);

    morvel_wall::FormWedgeFamilies(input, critical, morvel_wall::ScanExtent::CriticalPairOnly);
    const auto j = static_cast<std::size_t>(
        std::find(critical.innerProvisional.begin(), critical.innerProvisional.end(), 1) -
        critical.innerProvisional.begin());
    ASSERT_LT(j, critical.innerProvisional.size()) << "no provisional inner wedge";
    critical.innerWedges[j].Weight *= 4.0f;
    morvel_wall::ScanWedgePairs(input, critical, morvel_wall::ScanExtent::CriticalPairOnly);
    EXPECT_EQ(critical.provisionalDisagreements, 1);
    for (const uint8_t left : critical.innerProvisional) EXPECT_EQ(left, 0);
    ExpectSameCriticalPair(critical, ScanEveryPair(input, a));
}

TEST(PairScan, GoldenRecordsGiveTheScanOfEveryPair) {
    Tally tally;
    for (std::size_t k = 0; k < MorvelGoldenWallCount(); ++k) {
        const MorvelGoldenWall g = MorvelGoldenWallAt(k);
        ExpectSameScanOfRecord(RecordInput(g.wall, g.slopeFlag), std::string("golden ") + g.name,
                               tally);
    }
    for (std::size_t k = 0; k < MORVEL_CORPUS_CHAINS; ++k) {
        const MorvelCorpusChain c = MorvelCorpusChainAt(k);
        ExpectSameScanOfRecord(RecordInput(c.wall, c.slopeFlag),
                               "corpus chain " + std::to_string(k), tally);
    }
    std::printf(
        "%ld records, %ld pairs bounded, %ld without a bound, %ld noise divisors; "
        "largest error %.3g of the bound\n",
        tally.walls, tally.boundedPairs, tally.unboundedPairs, tally.noisePairs,
        tally.largestErrorShare);
}

}  // namespace
