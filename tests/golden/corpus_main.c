/* The golden corpus of MorvelDLL: a few thousand earth-pressure chains and
 * taHose calls whose every output bit is pinned by golden_corpus.txt (how it
 * was made: README.md beside this file).
 *
 *   morvel_golden_corpus check FILE    run the corpus, compare with FILE
 *   morvel_golden_corpus write FILE    run the corpus, write FILE
 *   morvel_golden_corpus chain N       print the whole record of chain N
 *   morvel_golden_corpus shear N       print the line of taHose case N
 *
 * Plain C99 on the public header, linked against the shared library like any
 * host, so the same program checks the corpus on every platform. A chain line
 * holds the key results and a 64-bit digest of every bit the chain produced
 * (support/chain_runner.h); when a digest differs, "chain N" on two platforms
 * and a diff of the two text records show the first value that moved. */
#include "MorvelDLL.h"

#include "golden/corpus_inputs.h"
#include "support/chain_runner.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint32_t Bits(float f) {
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
}

static int32_t LowSigned16(int32_t word) {
    const uint32_t low = (uint32_t)word & 0xFFFFu;
    return low >= 0x8000u ? (int32_t)low - 0x10000 : (int32_t)low;
}

/* The data part of a golden file line: up to its first '#', without trailing
 * blanks or a carriage return. */
static size_t DataLength(const char* line) {
    size_t n = strcspn(line, "#\r\n");
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t')) --n;
    return n;
}

/* FNV-1a, 64 bits, over 32-bit words taken least significant byte first, so
 * the digest is the same on any byte order. */
typedef struct Digest {
    uint64_t hash;
} Digest;

static void DigestWord(Digest* d, uint32_t word) {
    int byte;
    for (byte = 0; byte < 4; ++byte) {
        d->hash ^= (word >> (8 * byte)) & 0xFFu;
        d->hash *= 0x100000001B3u;
    }
}

/* Every float of a record of n floats (the chain records are all floats). */
static void DigestFloats(Digest* d, const void* record, size_t bytes) {
    const unsigned char* p = (const unsigned char*)record;
    size_t i;
    for (i = 0; i + 4 <= bytes; i += 4) {
        float f;
        memcpy(&f, p + i, sizeof f);
        DigestWord(d, Bits(f));
    }
}

/* Everything the chain produced, in the order of its text record
 * (support/chain_runner.h); Kaidoatu's result by its defined low 16 bits.
 * Hashing the bits directly is ten times faster than formatting the text. */
static uint64_t ChainDigest(const MorvelChain* chain) {
    Digest d;
    int32_t i, j;
    d.hash = 0xCBF29CE484222325u;
    DigestWord(&d, (uint32_t)chain->haimenKeijoResult);
    DigestFloats(&d, &chain->shape, sizeof chain->shape);
    DigestWord(&d, (uint32_t)chain->count);
    DigestWord(&d, (uint32_t)chain->kusabiWeightResult);
    for (i = 0; i < chain->count; ++i)
        DigestFloats(&d, &chain->outerWedges[i], sizeof chain->outerWedges[i]);
    for (j = 0; j < chain->count; ++j)
        DigestFloats(&d, &chain->innerWedges[j], sizeof chain->innerWedges[j]);
    DigestFloats(&d, &chain->infoAfterKusabiWeight, sizeof chain->infoAfterKusabiWeight);
    for (j = 0; j < chain->count; ++j) {
        const MorvelChainCall* call = &chain->calls[j];
        DigestWord(&d, Bits(call->startingMaximum));
        DigestWord(&d, (uint32_t)LowSigned16(call->result));
        DigestFloats(&d, &call->info, sizeof call->info);
        for (i = 0; i < chain->count; ++i)
            DigestFloats(&d, &call->pressures[i], sizeof call->pressures[i]);
    }
    DigestWord(&d, (uint32_t)chain->bestInner);
    DigestWord(&d, (uint32_t)chain->bestOuter);
    DigestWord(&d, Bits(chain->maximum));
    return d.hash;
}

static void PrintLine(void* context, const char* line) {
    (void)context;
    puts(line);
}

static const MorvelChainEntries* Entries(void) {
    static const MorvelChainEntries entries = {HaimenKeijo, KusabiWeight, Kaidoatu};
    return &entries;
}

/* What the corpus covers, counted while it runs. */
typedef struct Coverage {
    long level, crestInFront, crestAbove, crestBehind;
    long seismicPositive, seismicNegative, seismicZero;
    long cohesive, surchargeOn, stemMet, noneBeatStart;
} Coverage;

/* Runs chain `index`; writes its corpus line into `out`. Returns 0, or -1
 * when memory runs out. */
static int ChainLine(size_t index, char* out, size_t size, Coverage* coverage) {
    const MorvelCorpusChain input = MorvelCorpusChainAt(index);
    MorvelChain chain;
    uint64_t digest;
    if (MorvelChainRun(&chain, Entries(), &input.wall, input.slopeFlag, input.initialMaximum) != 0)
        return -1;
    digest = ChainDigest(&chain);
    snprintf(out, size,
             "chain %lu count %d best %ld %ld maximum %08lx stem %08lx digest %08lx%08lx",
             (unsigned long)index, (int)chain.count, (long)chain.bestInner, (long)chain.bestOuter,
             (unsigned long)Bits(chain.maximum),
             (unsigned long)Bits(chain.infoAfterKusabiWeight.StemThrust),
             (unsigned long)(digest >> 32), (unsigned long)(digest & 0xFFFFFFFFu));

    if (coverage != NULL) {
        const WallRecord* w = &input.wall;
        const BackShape* s = &chain.shape;
        if (LowSigned16(input.slopeFlag) != -1) {
            ++coverage->level;
        } else if (s->SlopeRun < s->BackDistance) {
            ++coverage->crestInFront;
        } else if (s->SlopeRun == s->BackDistance) {
            ++coverage->crestAbove;
        } else {
            ++coverage->crestBehind;
        }
        if (w->SeismicCoefficient > 0.0f) {
            ++coverage->seismicPositive;
        } else if (w->SeismicCoefficient < 0.0f) {
            ++coverage->seismicNegative;
        } else {
            ++coverage->seismicZero;
        }
        if (w->Cohesion > 0.0f) ++coverage->cohesive;
        if (w->SurchargeOn == -1) ++coverage->surchargeOn;
        if (chain.infoAfterKusabiWeight.StemThrust != 0.0f) ++coverage->stemMet;
        if (chain.bestInner < 0) ++coverage->noneBeatStart;
    }
    MorvelChainFree(&chain);
    return 0;
}

/* Runs taHose case `index`; writes its corpus line: the result word and the
 * twelve factors. */
static void ShearLine(size_t index, char* out, size_t size) {
    MorvelCorpusShear input = MorvelCorpusShearAt(index);
    MemberFactors factors[3];
    int32_t result;
    int m, used;
    memset(factors, 0xEE, sizeof factors);
    result = taHose(&input.wall, input.bars, &input.spans, input.sectionWidth, factors);
    used = snprintf(out, size, "shear %lu result %ld factors", (unsigned long)index, (long)result);
    for (m = 0; m < 3 && used > 0 && (size_t)used < size; ++m) {
        used += snprintf(out + used, size - (size_t)used, " %08lx %08lx %08lx %08lx",
                         (unsigned long)Bits(factors[m].Ce), (unsigned long)Bits(factors[m].Cpt),
                         (unsigned long)Bits(factors[m].FixedFactor),
                         (unsigned long)Bits(factors[m].Cdc));
    }
}

static void HeaderLine(char* out, size_t size) {
    snprintf(out, size, "corpus chains %d shear %d", MORVEL_CORPUS_CHAINS,
             MORVEL_CORPUS_SHEAR_CASES);
}

/* Produces the corpus lines in order; line number k < 0 is the header. */
typedef int (*LineVisitor)(void* context, const char* line);

static int Produce(LineVisitor visit, void* context, Coverage* coverage) {
    char line[512];
    size_t i;
    HeaderLine(line, sizeof line);
    if (visit(context, line) != 0) return 1;
    for (i = 0; i < MORVEL_CORPUS_CHAINS; ++i) {
        if (ChainLine(i, line, sizeof line, coverage) != 0) {
            fprintf(stderr, "chain %lu: out of memory\n", (unsigned long)i);
            return 1;
        }
        if (visit(context, line) != 0) return 1;
    }
    for (i = 0; i < MORVEL_CORPUS_SHEAR_CASES; ++i) {
        ShearLine(i, line, sizeof line);
        if (visit(context, line) != 0) return 1;
    }
    return 0;
}

static int WriteVisit(void* context, const char* line) {
    return fprintf((FILE*)context, "%s\n", line) < 0;
}

/* Compares produced lines with the golden file's data lines, in order. */
typedef struct Checker {
    FILE* golden;
    long lines, differences;
} Checker;

static int NextGoldenLine(FILE* golden, char* buffer, size_t size) {
    while (fgets(buffer, (int)size, golden) != NULL) {
        const size_t n = DataLength(buffer);
        if (n > 0) {
            buffer[n] = '\0';
            return 1;
        }
    }
    return 0;
}

static int CheckVisit(void* context, const char* line) {
    Checker* c = (Checker*)context;
    char expected[512];
    ++c->lines;
    if (!NextGoldenLine(c->golden, expected, sizeof expected)) expected[0] = '\0';
    if (strcmp(expected, line) != 0) {
        if (++c->differences <= 20) {
            printf("differs:\n  golden: %s\n  here:   %s\n", expected, line);
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (argc == 3 && strcmp(mode, "write") == 0) {
        Coverage coverage;
        FILE* file = fopen(argv[2], "wb"); /* binary: LF line ends everywhere */
        int failed;
        if (file == NULL) {
            fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        memset(&coverage, 0, sizeof coverage);
        fprintf(file, "# MorvelDLL golden corpus; how it was made: README.md beside this file.\n");
        failed = Produce(WriteVisit, file, &coverage);
        if (fclose(file) != 0 || failed) {
            fprintf(stderr, "cannot finish %s\n", argv[2]);
            return 1;
        }
        printf("chains: level %ld, slope with crest in front %ld / above %ld / behind %ld\n",
               coverage.level, coverage.crestInFront, coverage.crestAbove, coverage.crestBehind);
        printf("seismic coefficient > 0: %ld, < 0: %ld, zero: %ld\n", coverage.seismicPositive,
               coverage.seismicNegative, coverage.seismicZero);
        printf("cohesive %ld, SurchargeOn %ld, an inner plane meets the stem %ld, "
               "no thrust beats the start %ld\n",
               coverage.cohesive, coverage.surchargeOn, coverage.stemMet, coverage.noneBeatStart);
        return 0;
    }
    if (argc == 3 && strcmp(mode, "check") == 0) {
        Checker checker;
        char extra[512];
        checker.golden = fopen(argv[2], "rb");
        checker.lines = 0;
        checker.differences = 0;
        if (checker.golden == NULL) {
            fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        if (Produce(CheckVisit, &checker, NULL) != 0) {
            fclose(checker.golden);
            return 1;
        }
        while (NextGoldenLine(checker.golden, extra, sizeof extra)) {
            ++checker.lines;
            if (++checker.differences <= 20) printf("golden file has more: %s\n", extra);
        }
        fclose(checker.golden);
        printf("golden corpus: %ld lines compared, %ld differ\n", checker.lines,
               checker.differences);
        return checker.differences == 0 ? 0 : 1;
    }
    if (argc == 3 && strcmp(mode, "chain") == 0) {
        const size_t index = (size_t)strtoul(argv[2], NULL, 10);
        const MorvelCorpusChain input = MorvelCorpusChainAt(index);
        MorvelChain chain;
        char name[32];
        if (MorvelChainRun(&chain, Entries(), &input.wall, input.slopeFlag,
                           input.initialMaximum) != 0) {
            fprintf(stderr, "out of memory\n");
            return 1;
        }
        snprintf(name, sizeof name, "corpus-%lu", (unsigned long)index);
        MorvelChainWrite(&chain, name, PrintLine, NULL);
        MorvelChainFree(&chain);
        return 0;
    }
    if (argc == 3 && strcmp(mode, "shear") == 0) {
        char line[512];
        ShearLine((size_t)strtoul(argv[2], NULL, 10), line, sizeof line);
        puts(line);
        return 0;
    }
    fprintf(stderr, "usage: %s check FILE | write FILE | chain N | shear N\n", argv[0]);
    return 2;
}
