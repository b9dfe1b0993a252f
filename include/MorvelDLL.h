/*
 * MorvelDLL: calculations for cantilever reinforced-concrete retaining walls
 * of inverted-T section (a stem on a footing with a toe slab and a heel slab).
 *
 * The whole interface is four functions that take pointers to host-owned,
 * fixed-layout records. The library keeps no state, validates nothing,
 * allocates nothing that outlives a call and reports no error: every result is
 * written into the host's records.
 *
 * Conventions shared by every record and function:
 *  - f32 is an IEEE single-precision float, i16 a 16-bit two's-complement
 *    integer, both little-endian at the byte offsets pinned below.
 *  - Lengths of the WallRecord are metres; covers, bar pitches and the section
 *    width millimetres; bar areas mm^2. FrictionAngle is in degrees, every other
 *    angle in radians from the horizontal. UnitWeight (force/m^3), Cohesion and
 *    Surcharge (force/m^2) share one force unit, so weights and thrusts come out
 *    in that force unit per metre run of wall.
 *  - The section frame of the earth-pressure calculations: heights above the
 *    footing underside, horizontal distances from the virtual back face (the
 *    vertical plane through the heel end). Every trial slip plane starts at the
 *    heel bottom, the lower end of the virtual back face.
 *  - A flag is -1 for yes; every other value, 0 and 1 included, means no.
 *  - A 16-bit argument (flag, count, width) is passed as a whole 32-bit argument
 *    word of which only the low 16 bits are read, as a signed value; the upper
 *    bits may hold anything.
 *  - Degenerate input (zero divisors, out-of-domain arguments) gives IEEE
 *    infinities and NaNs in the fields concerned; they are stored as they come.
 *
 * Earth-pressure chain: HaimenKeijo -> KusabiWeight -> Kaidoatu (once per
 * inner wedge of interest). taHose stands apart and may be called at any time.
 */
#ifndef MORVELDLL_H
#define MORVELDLL_H

#include <stddef.h>
#include <stdint.h>

#define MORVEL_VERSION_MAJOR 1
#define MORVEL_VERSION_MINOR 0
#define MORVEL_VERSION_PATCH 0
#define MORVEL_VERSION_NUMBER \
    (MORVEL_VERSION_MAJOR * 10000 + MORVEL_VERSION_MINOR * 100 + MORVEL_VERSION_PATCH)

/* MORVEL_API marks the four exported functions. The library's own build
 * defines MORVEL_BUILDING_LIBRARY; hosts define nothing (or MORVEL_STATIC when
 * they compile the sources into their own program). */
#if defined(_WIN32) || defined(__CYGWIN__)
#  if defined(MORVEL_STATIC)
#    define MORVEL_API
#  elif defined(MORVEL_BUILDING_LIBRARY)
#    define MORVEL_API __declspec(dllexport)
#  else
#    define MORVEL_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__)
#  define MORVEL_API __attribute__((visibility("default")))
#else
#  define MORVEL_API
#endif

/* MORVEL_CALL is the calling convention of the exported functions: stdcall on
 * 32-bit Windows, where legacy hosts call the DLL that way, and the platform's
 * only convention everywhere else. */
#if defined(_WIN32) && !defined(_WIN64)
#  define MORVEL_CALL __stdcall
#else
#  define MORVEL_CALL
#endif

#if defined(__cplusplus)
#  define MORVEL_LAYOUT_CHECK(cond, what) static_assert(cond, what)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#  define MORVEL_LAYOUT_CHECK(cond, what) _Static_assert(cond, what)
#else
#  define MORVEL_LAYOUT_CHECK(cond, what)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* WallRecord: wall geometry, soil, loads, seismic coefficient and           */
/* reinforcement. Read, never written. The library reads only the fields     */
/* below and no byte at or beyond 198, so a longer host record is fine. The  */
/* HostBytes ranges belong to the host and never affect a result. The record */
/* is packed to 2-byte alignment so that its size is exactly 198 bytes.      */
/* ------------------------------------------------------------------------ */
#pragma pack(push, 2)
typedef struct WallRecord {
    float WallHeight;         /**< m: top of the wall, where the backfill surface starts, above the footing underside */
    uint8_t HostBytes4[4];
    float ToeEndThickness;    /**< m: footing thickness at the toe end */
    float ToeHaunch;          /**< m: rise of the footing from the toe end to the stem; ToeEndThickness + ToeHaunch is the footing thickness at the stem */
    float StemHeight;         /**< m: height over which the stem back face carries its batter */
    float HeelEndThickness;   /**< m: footing thickness at the heel end */
    uint8_t HostBytes24[8];
    float StemBaseThickness;  /**< m: stem thickness at its base */
    float HeelLength;         /**< m: horizontal distance from the foot of the stem back face to the heel end */
    float ToeLength;          /**< m: length of the toe slab */
    uint8_t HostBytes44[4];
    float BackBatter;         /**< batter n of the stem back face, horizontal per unit height; 0 = vertical */
    uint8_t HostBytes52[8];
    float SlopeHeight;        /**< m: height of the backfill slope from the wall top to its crest */
    float SlopeGradient;      /**< gradient 1 : n of the backfill slope; slope angle atan(1 / n) */
    float Surcharge;          /**< force/m^2: surcharge q on the backfill surface */
    uint8_t HostBytes72[12];
    float FrictionAngle;      /**< degrees: internal friction angle of the soil */
    float Cohesion;           /**< force/m^2: cohesion c of the soil */
    float UnitWeight;         /**< force/m^3: unit weight of the soil */
    uint8_t HostBytes96[40];
    int16_t StemBarNo;        /**< zero-based BarTable row of the stem's tension bars */
    uint8_t HostBytes138[2];
    float StemBarPitch;       /**< mm: spacing of the stem's tension bars */
    float StemCover;          /**< mm: stem tension face to bar centroid */
    int16_t ToeBarNo;         /**< zero-based BarTable row of the toe slab's bars */
    uint8_t HostBytes150[2];
    float ToeBarPitch;        /**< mm: bar spacing in the toe slab */
    float ToeCover;           /**< mm: toe slab tension face to bar centroid */
    int16_t HeelBarNo;        /**< zero-based BarTable row of the heel slab's bars */
    uint8_t HostBytes162[2];
    float HeelBarPitch;       /**< mm: bar spacing in the heel slab */
    float HeelCover;          /**< mm: heel slab tension face to bar centroid */
    uint8_t HostBytes172[8];
    float SeismicCoefficient; /**< horizontal seismic coefficient kh; 0 = ordinary (non-seismic) case */
    uint8_t HostBytes184[12];
    int16_t SurchargeOn;      /**< flag: -1 = the surcharge also acts on the inner wedges and the stem search */
} WallRecord;
#pragma pack(pop)

/* BackShape: the backfill geometry seen from the virtual back face. Written in
 * full by HaimenKeijo; KusabiWeight reads OuterFrom, InnerFrom, CrackDepth and
 * BackDistance only. The four bounds are whole degrees, k * (pi / 180). */
typedef struct BackShape {
    float OuterFrom;      /**< rad: first trial angle of the outer family */
    float OuterTo;        /**< rad: last trial angle of the outer family (for the host) */
    float InnerFrom;      /**< rad: first trial angle of the inner family */
    float InnerTo;        /**< rad: last trial angle of the inner family (for the host) */
    float CrackDepth;     /**< m: depth of the tension crack, 2c/gamma tan(45 deg + phi/2) */
    float CrestDistance;  /**< m: horizontal distance between the crest and the virtual back face */
    float CrestAngle;     /**< rad: angle from the heel bottom to the point CrackDepth below the crest */
    float SlopeRun;       /**< m: horizontal length of the slope */
    float SeismicAngle;   /**< rad: atan(kh) */
    float BackDistance;   /**< m: horizontal distance from the stem's top back corner to the virtual back face */
    float GroundHeight;   /**< m: height of the ground surface at the virtual back face */
    float SlopeRemainder; /**< m: how far the slope still rises behind the virtual back face */
} BackShape;

/* WedgeRecord: one trial wedge of either family. */
typedef struct WedgeRecord {
    float Angle;      /**< rad: slip-plane angle from the horizontal, plane starting at the heel bottom */
    float Weight;     /**< force/m: soil weight of the wedge plus its surcharge share */
    float Run;        /**< m: level ground on top of the wedge on which the surcharge is reckoned */
    float SlipLength; /**< m: length of the slip plane on which cohesion acts */
} WedgeRecord;

/* InnerWedgeInfo: note that Weight comes fourth here, unlike WedgeRecord. */
typedef struct InnerWedgeInfo {
    float Angle;      /**< rad: copy of the inner wedge's Angle (written by Kaidoatu) */
    float Run;        /**< m: copy of its Run (Kaidoatu) */
    float SlipLength; /**< m: copy of its SlipLength (Kaidoatu) */
    float Weight;     /**< force/m: copy of its Weight (Kaidoatu) */
    float StemThrust; /**< force/m: thrust on the stem above the last inner slip plane that meets it (KusabiWeight) */
} InnerWedgeInfo;

/* PressureRecord: the two-wedge balance of one outer wedge with the inner wedge. */
typedef struct PressureRecord {
    float Angle;            /**< rad: the outer wedge's Angle */
    float Run;              /**< m: the outer wedge's Run */
    float SlipLength;       /**< m: the outer wedge's SlipLength */
    float TotalWeight;      /**< force/m: outer Weight + inner Weight */
    float OuterWeight;      /**< force/m: the outer wedge's Weight */
    float OuterReaction;    /**< force/m: soil reaction F1 on the outer slip plane */
    float InnerReaction;    /**< force/m: soil reaction F2 on the inner slip plane */
    float ThrustAngle;      /**< rad: inclination of the thrust on the virtual back face below the horizontal */
    float ResultantThrust;  /**< force/m: magnitude of that thrust */
    float HorizontalThrust; /**< force/m: horizontal component, positive towards the wall */
    float VerticalThrust;   /**< force/m: vertical component, positive downward */
} PressureRecord;

/* BarRow: one row of the host's bar table. Only BarArea is read. */
typedef struct BarRow {
    uint8_t HostBytes0[12];
    float BarArea;          /**< mm^2: cross-sectional area of one bar */
    uint8_t HostBytes16[4];
} BarRow;

/* ShearSpanRecord: the host's shear spans; only the two fields are read. */
typedef struct ShearSpanRecord {
    uint8_t HostBytes0[4];
    float ToeShearSpan;     /**< m: shear span a of the toe slab */
    uint8_t HostBytes8[8];
    float HeelShearSpan;    /**< m: base shear span of the heel slab, lengthened by min(d0, stem base / 2) */
} ShearSpanRecord;

/* MemberFactors: the correction factors of one member's allowable shear stress. */
typedef struct MemberFactors {
    float Ce;          /**< effective-depth factor */
    float Cpt;         /**< tension-steel-ratio factor */
    float FixedFactor; /**< always 1 */
    float Cdc;         /**< shear-span-ratio factor; always 1 for the stem */
} MemberFactors;

/* The layouts are a binary interface: pin every offset and size. */
MORVEL_LAYOUT_CHECK(sizeof(WallRecord) == 198, "WallRecord is 198 bytes");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, WallHeight) == 0, "WallHeight at 0");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, ToeEndThickness) == 8, "ToeEndThickness at 8");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, ToeHaunch) == 12, "ToeHaunch at 12");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, StemHeight) == 16, "StemHeight at 16");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, HeelEndThickness) == 20, "HeelEndThickness at 20");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, StemBaseThickness) == 32, "StemBaseThickness at 32");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, HeelLength) == 36, "HeelLength at 36");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, ToeLength) == 40, "ToeLength at 40");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, BackBatter) == 48, "BackBatter at 48");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, SlopeHeight) == 60, "SlopeHeight at 60");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, SlopeGradient) == 64, "SlopeGradient at 64");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, Surcharge) == 68, "Surcharge at 68");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, FrictionAngle) == 84, "FrictionAngle at 84");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, Cohesion) == 88, "Cohesion at 88");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, UnitWeight) == 92, "UnitWeight at 92");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, StemBarNo) == 136, "StemBarNo at 136");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, StemBarPitch) == 140, "StemBarPitch at 140");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, StemCover) == 144, "StemCover at 144");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, ToeBarNo) == 148, "ToeBarNo at 148");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, ToeBarPitch) == 152, "ToeBarPitch at 152");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, ToeCover) == 156, "ToeCover at 156");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, HeelBarNo) == 160, "HeelBarNo at 160");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, HeelBarPitch) == 164, "HeelBarPitch at 164");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, HeelCover) == 168, "HeelCover at 168");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, SeismicCoefficient) == 180, "SeismicCoefficient at 180");
MORVEL_LAYOUT_CHECK(offsetof(WallRecord, SurchargeOn) == 196, "SurchargeOn at 196");

MORVEL_LAYOUT_CHECK(sizeof(BackShape) == 48, "BackShape is 48 bytes");
MORVEL_LAYOUT_CHECK(offsetof(BackShape, CrackDepth) == 16, "CrackDepth at 16");
MORVEL_LAYOUT_CHECK(offsetof(BackShape, BackDistance) == 36, "BackDistance at 36");
MORVEL_LAYOUT_CHECK(offsetof(BackShape, SlopeRemainder) == 44, "SlopeRemainder at 44");

MORVEL_LAYOUT_CHECK(sizeof(WedgeRecord) == 16, "WedgeRecord is 16 bytes");
MORVEL_LAYOUT_CHECK(offsetof(WedgeRecord, Weight) == 4, "Weight at 4");
MORVEL_LAYOUT_CHECK(offsetof(WedgeRecord, Run) == 8, "Run at 8");
MORVEL_LAYOUT_CHECK(offsetof(WedgeRecord, SlipLength) == 12, "SlipLength at 12");

MORVEL_LAYOUT_CHECK(sizeof(InnerWedgeInfo) == 20, "InnerWedgeInfo is 20 bytes");
MORVEL_LAYOUT_CHECK(offsetof(InnerWedgeInfo, Run) == 4, "Run at 4");
MORVEL_LAYOUT_CHECK(offsetof(InnerWedgeInfo, Weight) == 12, "Weight at 12");
MORVEL_LAYOUT_CHECK(offsetof(InnerWedgeInfo, StemThrust) == 16, "StemThrust at 16");

MORVEL_LAYOUT_CHECK(sizeof(PressureRecord) == 44, "PressureRecord is 44 bytes");
MORVEL_LAYOUT_CHECK(offsetof(PressureRecord, TotalWeight) == 12, "TotalWeight at 12");
MORVEL_LAYOUT_CHECK(offsetof(PressureRecord, OuterReaction) == 20, "OuterReaction at 20");
MORVEL_LAYOUT_CHECK(offsetof(PressureRecord, ThrustAngle) == 28, "ThrustAngle at 28");
MORVEL_LAYOUT_CHECK(offsetof(PressureRecord, HorizontalThrust) == 36, "HorizontalThrust at 36");
MORVEL_LAYOUT_CHECK(offsetof(PressureRecord, VerticalThrust) == 40, "VerticalThrust at 40");

MORVEL_LAYOUT_CHECK(sizeof(BarRow) == 20, "BarRow is 20 bytes");
MORVEL_LAYOUT_CHECK(offsetof(BarRow, BarArea) == 12, "BarArea at 12");
MORVEL_LAYOUT_CHECK(sizeof(ShearSpanRecord) == 20, "ShearSpanRecord is 20 bytes");
MORVEL_LAYOUT_CHECK(offsetof(ShearSpanRecord, ToeShearSpan) == 4, "ToeShearSpan at 4");
MORVEL_LAYOUT_CHECK(offsetof(ShearSpanRecord, HeelShearSpan) == 16, "HeelShearSpan at 16");
MORVEL_LAYOUT_CHECK(sizeof(MemberFactors) == 16, "MemberFactors is 16 bytes");
MORVEL_LAYOUT_CHECK(offsetof(MemberFactors, FixedFactor) == 8, "FixedFactor at 8");
MORVEL_LAYOUT_CHECK(offsetof(MemberFactors, Cdc) == 12, "Cdc at 12");

/* ------------------------------------------------------------------------ */
/* Entry points. Export ordinals: taHose 1, HaimenKeijo 2, KusabiWeight 3,   */
/* Kaidoatu 4.                                                               */
/* ------------------------------------------------------------------------ */

/**
 * Shear-stress correction factors of the stem, the toe slab and the heel slab.
 * @param[in]  wall          dimensions (m), covers and pitches (mm), bar numbers
 * @param[in]  barTable      the host's bar table; rows StemBarNo, ToeBarNo and
 *                           HeelBarNo must exist
 * @param[in]  shearSpans    ToeShearSpan and HeelShearSpan (m)
 * @param[in]  sectionWidth  low 16 bits: width b of the section strip (mm)
 * @param[out] factors       three records: stem, toe slab, heel slab
 * @return -1 (all 32 bits set), always.
 */
MORVEL_API int32_t MORVEL_CALL taHose(const WallRecord* wall, const BarRow* barTable,
                                      const ShearSpanRecord* shearSpans, int32_t sectionWidth,
                                      MemberFactors* factors);

/**
 * Backfill geometry: trial-angle ranges in whole degrees, crack depth, seismic
 * angle and the backfill surface seen from the virtual back face.
 * @param[in]  wall       the wall record
 * @param[in]  slopeFlag  low 16 bits: -1 = the backfill rises in a slope
 * @param[out] shape      all twelve fields written
 * @return -1 (all 32 bits set), always.
 */
MORVEL_API int32_t MORVEL_CALL HaimenKeijo(const WallRecord* wall, int32_t slopeFlag,
                                           BackShape* shape);

/**
 * Weights of the outer and inner trial-wedge families, one degree apart from
 * OuterFrom and InnerFrom, and the stem thrust for inner slip planes that meet
 * the stem.
 * @param[in]  wall         the wall record
 * @param[in]  slopeFlag    low 16 bits: -1 = slope (pass the HaimenKeijo flag)
 * @param[in]  count        low 16 bits: wedges per family; 0 or less writes nothing
 * @param[in]  shape        OuterFrom, InnerFrom, CrackDepth, BackDistance are read
 * @param[out] outerWedges  records 0 .. count-1
 * @param[out] innerWedges  records 0 .. count-1
 * @param[out] info         only StemThrust, and only when an inner wedge meets the
 *                          stem: it ends as the last such wedge's stem thrust
 * @return 1, always.
 */
MORVEL_API int32_t MORVEL_CALL KusabiWeight(const WallRecord* wall, int32_t slopeFlag,
                                            int32_t count, const BackShape* shape,
                                            WedgeRecord* outerWedges, WedgeRecord* innerWedges,
                                            InnerWedgeInfo* info);

/**
 * Two-wedge earth pressure: one inner wedge against every outer wedge.
 * @param[in]  wall             the wall record
 * @param[in]  outerWedges      records 0 .. count-1 may be read; processing stops
 *                              at the first Angle equal to 0
 * @param[in]  innerWedge       one inner wedge (as a rule an InnerWedges element)
 * @param[in]  count            low 16 bits: number of outer wedges and records
 * @param[in]  startingMaximum  force/m: horizontal thrust to beat
 * @param[out] pressures        records 0 .. count-1, cleared then filled
 * @param[in,out] info          Angle, Run, SlipLength, Weight written; StemThrust read
 * @return index of the first outer wedge with the largest HorizontalThrust above
 *         startingMaximum, 0 when none; read it as a 16-bit integer.
 */
MORVEL_API int32_t MORVEL_CALL Kaidoatu(const WallRecord* wall, const WedgeRecord* outerWedges,
                                        const WedgeRecord* innerWedge, int32_t count,
                                        float startingMaximum, PressureRecord* pressures,
                                        InnerWedgeInfo* info);

#ifdef __cplusplus
}
#endif

#endif /* MORVELDLL_H */
