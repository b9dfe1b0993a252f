// The wall's cross section as one set of outlines: the stem, the footing and
// the soil standing on the heel as polygons with their areas and centroids,
// the backfill surface, the key points and the footing width. The drawing
// takes every outline from here, and the stability checks take the weights
// (unit weight x area) and their lever arms about the toe end of the footing
// underside.
//
// Frame: the section frame of the wedge computations. y is the height above
// the footing underside; x is measured from the virtual back face (the
// vertical through the heel end), positive into the backfill, so the wall
// lies at negative x and the toe end at x = -footingWidth. Polygons run
// anticlockwise, so their shoelace areas are positive.
//
// Coordinates are doubles formed from the record's single-precision fields,
// each widened exactly, and the polygon areas and centroids are computed in
// double precision. The stem's top back corner and the backfill surface are
// placed with the BackShape's BackDistance and SlopeRun, the library's own
// figures, so that the outline is the one the wedge weights were reckoned on.
// The stem stands from the footing top (ToeEndThickness + ToeHaunch) to
// WallHeight, where the backfill surface starts.
#ifndef MORVEL_WALL_SECTION_OUTLINE_HPP
#define MORVEL_WALL_SECTION_OUTLINE_HPP

#include "description/wall_input.hpp"

#include "MorvelDLL.h"

#include <vector>

namespace morvel_wall {

struct SectionPoint {
    double x, y;  // m, in the section frame above
};

// A part of the section per metre run of wall.
struct SectionRegion {
    std::vector<SectionPoint> outline;  // anticlockwise, the closing edge implied
    double area = 0;                    // m^2
    SectionPoint centroid{0, 0};
    double toeArm = 0;  // centroid.x - toe end x: lever arm of its weight about the toe end
};

struct SectionOutline {
    double footingWidth = 0;  // HeelLength + StemBaseThickness + ToeLength

    // Key points.
    SectionPoint toeEnd{0, 0};         // toe end of the footing underside: the moment centre
    SectionPoint toeEndTop{0, 0};      // top of the toe end, ToeEndThickness up
    SectionPoint heelEnd{0, 0};        // heel end of the underside, (0, 0): the heel bottom
    SectionPoint heelEndTop{0, 0};     // top of the heel end, HeelEndThickness up
    SectionPoint stemFrontFoot{0, 0};  // stem front face at the footing top
    SectionPoint stemBackFoot{0, 0};   // stem back face at the footing top, HeelLength in front
    SectionPoint stemTopFront{0, 0};   // top of the stem front face, at WallHeight
    SectionPoint stemTopBack{0, 0};    // top back corner, BackDistance in front: the ground starts
    SectionPoint backFaceTop{0, 0};    // where the ground surface crosses the virtual back face

    // The backfill surface: from stemTopBack up the slope to the crest, level
    // beyond; level at WallHeight throughout without a slope.
    bool slope = false;
    double slopeRise = 0;      // SlopeHeight
    double slopeRun = 0;       // the BackShape's SlopeRun
    SectionPoint crest{0, 0};  // top of the slope; stemTopBack without a slope

    SectionRegion stem;      // front face vertical, back face with its batter
    SectionRegion footing;   // toe slab thinning to the toe end, heel slab to the heel end
    SectionRegion heelSoil;  // from the stem back face to the virtual back face, up to the ground
};

SectionOutline OutlineSection(const WallInput& input, const BackShape& shape);

// Height of the backfill surface at x, for x at or behind the stem's top back
// corner.
double GroundHeightAt(const SectionOutline& section, double x);

// The backfill surface from the stem's top back corner to x = xEnd: the
// corner, the crest when the slope reaches its top before xEnd, and the
// ground at xEnd.
std::vector<SectionPoint> GroundSurface(const SectionOutline& section, double xEnd);

// Area and centroid of a simple polygon given anticlockwise, by the shoelace
// formula; toeX is the x of the moment centre. A polygon of zero area weighs
// nothing, and its centroid is the mean of its vertices, so that a moment
// sum stays finite.
SectionRegion RegionOf(std::vector<SectionPoint> outline, double toeX);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SECTION_OUTLINE_HPP
