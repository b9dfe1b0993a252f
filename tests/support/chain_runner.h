/* The earth-pressure chain run as a host runs it, and its text record.
 *
 * Plain C (C99) that uses only the public header and the C library, and
 * reaches the library only through the function pointers it is given, so any
 * host can reuse it unchanged: the tests pass the functions they look up in
 * the loaded shared library, the golden generator the functions it links
 * against, and a Windows host those from GetProcAddress.
 *
 * One run: HaimenKeijo; a count covering both families' whole-degree ranges;
 * KusabiWeight; then Kaidoatu once for every inner wedge, each call starting
 * from the largest horizontal thrust found so far. Every output is kept.
 */
#ifndef MORVEL_TESTS_CHAIN_RUNNER_H
#define MORVEL_TESTS_CHAIN_RUNNER_H

#include "MorvelDLL.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t(MORVEL_CALL* MorvelHaimenKeijoFn)(const WallRecord*, int32_t, BackShape*);
typedef int32_t(MORVEL_CALL* MorvelKusabiWeightFn)(const WallRecord*, int32_t, int32_t,
                                                   const BackShape*, WedgeRecord*, WedgeRecord*,
                                                   InnerWedgeInfo*);
typedef int32_t(MORVEL_CALL* MorvelKaidoatuFn)(const WallRecord*, const WedgeRecord*,
                                               const WedgeRecord*, int32_t, float,
                                               PressureRecord*, InnerWedgeInfo*);

/* The three entry points of the chain. */
typedef struct MorvelChainEntries {
    MorvelHaimenKeijoFn HaimenKeijo;
    MorvelKusabiWeightFn KusabiWeight;
    MorvelKaidoatuFn Kaidoatu;
} MorvelChainEntries;

/* One Kaidoatu call: the inner wedge of the same index against every outer
 * wedge. */
typedef struct MorvelChainCall {
    float startingMaximum;     /* the running maximum passed in */
    int32_t result;            /* the whole returned word; its low 16 bits are the index */
    InnerWedgeInfo info;       /* the InnerWedgeInfo after the call */
    PressureRecord* pressures; /* count records, each call its own block */
} MorvelChainCall;

typedef struct MorvelChain {
    /* Inputs. */
    WallRecord wall;
    int32_t slopeFlag;
    float initialMaximum;

    /* HaimenKeijo. */
    int32_t haimenKeijoResult;
    BackShape shape;

    /* KusabiWeight, called with count (MorvelChainCountFor) and an
     * InnerWedgeInfo whose bytes were all zero. */
    int16_t count;
    int32_t kusabiWeightResult;
    WedgeRecord* outerWedges; /* count records */
    WedgeRecord* innerWedges; /* count records */
    InnerWedgeInfo infoAfterKusabiWeight;

    /* Kaidoatu, calls[j] for inner wedge j. */
    MorvelChainCall* calls; /* count calls */

    /* The host's reading of the results: the maximum carried out of the last
     * call and where it was found, -1 and -1 when no call beat the initial
     * maximum. A call's chosen record counts only when its HorizontalThrust
     * is greater than the maximum passed in, since index 0 also means "none". */
    float maximum;
    int32_t bestInner;
    int32_t bestOuter;
} MorvelChain;

/* The count a host passes so that both families reach their last bound:
 * 1 + the larger of (OuterTo - OuterFrom) and (InnerTo - InnerFrom) in whole
 * degrees. A span that is negative or not a number counts as 0, and the count
 * is at most 32767. */
int16_t MorvelChainCountFor(const BackShape* shape);

/* Runs the chain for one wall. Every record handed to the library is a heap
 * block of exactly its size, so a memory checker sees any access past it; the
 * wedge and pressure arrays start with 0xA5 in every byte, the BackShape and
 * the InnerWedgeInfo with zeros.
 * Returns 0, or -1 when memory runs out (the chain is then freed).
 * Free the result with MorvelChainFree. */
int MorvelChainRun(MorvelChain* chain, const MorvelChainEntries* entries, const WallRecord* wall,
                   int32_t slopeFlag, float initialMaximum);

/* Frees what MorvelChainRun allocated; safe on a zeroed or freed chain. */
void MorvelChainFree(MorvelChain* chain);

/* ---- Text record ----------------------------------------------------------
 * One line per item, without line ends. Floats are written as the 8 hex
 * digits of their bit pattern; integers in decimal. Everything from the first
 * '#' on is a decimal reading for people and is never compared, since C
 * libraries print decimals differently. */
typedef void (*MorvelLineSink)(void* context, const char* line);

/* Writes the whole record of a chain, under the given name. */
void MorvelChainWrite(const MorvelChain* chain, const char* name, MorvelLineSink sink,
                      void* context);

/* Nonzero when two lines agree up to their '#' comments and trailing blanks
 * (a carriage return included). */
int MorvelChainSameData(const char* expected, const char* actual);

typedef struct MorvelChainMismatch {
    long line;           /* first line that differs, 1-based; 0 if none */
    char expected[512];  /* that line of the golden file ("" past its end) */
    char actual[512];    /* the line the run writes ("" past its end) */
} MorvelChainMismatch;

/* Compares the record of a chain with a golden file read from `golden`.
 * Returns the number of lines that differ (lines that one side lacks
 * included); 0 means every bit agrees. */
long MorvelChainCompare(const MorvelChain* chain, const char* name, FILE* golden,
                        MorvelChainMismatch* mismatch);

#ifdef __cplusplus
}
#endif

#endif /* MORVEL_TESTS_CHAIN_RUNNER_H */
