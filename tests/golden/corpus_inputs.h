/* The inputs of the golden corpus: a fixed, reproducible sequence of walls for
 * the earth-pressure chain and of shear inputs for taHose, drawn from tables
 * of engineering values by a 64-bit integer generator, so that every platform
 * builds bit-identical records. Plain C99; public header only. */
#ifndef MORVEL_TESTS_CORPUS_INPUTS_H
#define MORVEL_TESTS_CORPUS_INPUTS_H

#include "MorvelDLL.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The corpus sizes; the golden file records them and the check insists. */
#define MORVEL_CORPUS_CHAINS 3000
#define MORVEL_CORPUS_SHEAR_CASES 1000

typedef struct MorvelCorpusChain {
    WallRecord wall;      /* every byte the library does not read is 0xA5 */
    int32_t slopeFlag;    /* the whole argument word, upper bits included */
    float initialMaximum; /* Kaidoatu's starting maximum for the first inner wedge */
} MorvelCorpusChain;

typedef struct MorvelCorpusShear {
    WallRecord wall;
    BarRow bars[6];
    ShearSpanRecord spans;
    int32_t sectionWidth; /* the whole argument word, upper bits included */
} MorvelCorpusShear;

/* Chain input number index, 0 <= index < MORVEL_CORPUS_CHAINS. */
MorvelCorpusChain MorvelCorpusChainAt(size_t index);

/* taHose input number index, 0 <= index < MORVEL_CORPUS_SHEAR_CASES. */
MorvelCorpusShear MorvelCorpusShearAt(size_t index);

#ifdef __cplusplus
}
#endif

#endif /* MORVEL_TESTS_CORPUS_INPUTS_H */
