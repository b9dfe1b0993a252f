// The hand-checked wall of docs/stability.md, and the text helpers its tests
// vary it with: one fixture for the stability and the member tests.
#ifndef MORVEL_WALL_TESTS_HAND_WALL_HPP
#define MORVEL_WALL_TESTS_HAND_WALL_HPP

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace morvel_test {

// B = 3.5 m: toe 1.0, stem 0.5 (vertical faces), heel 2.0; a rectangular
// footing 0.5 m thick; level backfill 5 m above the underside, φ = 30°,
// c = 0, γ = 18, kh = 0, surcharge 10 kN/m² also on the inner wedges.
inline const char kHandWall[] = R"({
  "Slope": false, "WallHeight": 5.0, "ToeEndThickness": 0.5, "ToeHaunch": 0.0,
  "StemHeight": 4.5, "HeelEndThickness": 0.5, "StemBaseThickness": 0.5, "HeelLength": 2.0,
  "ToeLength": 1.0, "BackBatter": 0.0, "SlopeHeight": 0.0, "SlopeGradient": 0.0,
  "Surcharge": 10.0, "SurchargeOn": true, "FrictionAngle": 30.0, "Cohesion": 0.0,
  "UnitWeight": 18.0, "SeismicCoefficient": 0.0, "BarTable": [126.7, 198.6, 286.5],
  "StemBarNo": 2, "StemBarPitch": 125.0, "StemCover": 90.0, "ToeBarNo": 1,
  "ToeBarPitch": 250.0, "ToeCover": 100.0, "HeelBarNo": 2, "HeelBarPitch": 250.0,
  "HeelCover": 100.0, "ToeShearSpan": 0.75, "HeelShearSpan": 1.5, "SectionWidth": 1000,
  "Stability": {"BaseFriction": 0.5, "AllowableBearing": 200.0, "AllowableShearStress": 0.35}
})";

// The wall text with one piece replaced (a failure when the piece is absent).
inline std::string Changed(std::string json, const std::string& from, const std::string& to) {
    const std::size_t at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? json : json.replace(at, from.size(), to);
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace morvel_test

#endif  // MORVEL_WALL_TESTS_HAND_WALL_HPP
