/* The earth-pressure chain run as a host runs it, and its text record. */
#include "chain_runner.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

/* ---- Running the chain ---------------------------------------------------- */

static long WholeDegreesBetween(float from, float to) {
    /* Both bounds are whole degrees times the float pi / 180, so the span is
     * within a tiny fraction of a whole number of degrees. */
    const double degrees = ((double)to - (double)from) * (180.0 / 3.14159265358979323846);
    /* The negated test also catches NaN: a comparison with NaN is false, so "degrees < 0.0" would
       let it through to the cast below, which is undefined for it. */
    if (!(degrees >= 0.0)) return 0; /* negative, or NaN */
    /* The caller adds 1, so 32766 is the largest span whose count, 32767, still fits an int16_t.
       An infinite span also stops here. */
    if (degrees > 32766.0) return 32766;
    /* Adding a half before the cut rounds to the nearest degree: a span computed as 44.99999 gives
       45, where plain truncation would give 44 and drop the last wedge. */
    return (long)(degrees + 0.5);
}

/* The 1 is there because both ends of a range are wedges. With an outer range of 30 to 75 degrees
   and an inner one of 0 to 20, the spans are 45 and 20 and the count is 46. */
int16_t MorvelChainCountFor(const BackShape* shape) {
    const long outer = WholeDegreesBetween(shape->OuterFrom, shape->OuterTo);
    const long inner = WholeDegreesBetween(shape->InnerFrom, shape->InnerTo);
    return (int16_t)(1 + (outer > inner ? outer : inner));
}

/* The index in the low 16 bits of Kaidoatu's result word, read as signed. */
static int32_t LowSigned16(int32_t word) {
    /* The sign is worked out in 32-bit arithmetic, without relying on how a compiler narrows to
       int16_t. 0x00010005 gives 5, and 0x0001FFFF gives 65535 - 65536 = -1. */
    const uint32_t low = (uint32_t)word & 0xFFFFu;
    return low >= 0x8000u ? (int32_t)low - 0x10000 : (int32_t)low;
}

/* Also copes with a half-built chain: calls comes from calloc, so calls not yet reached hold a
   null pressures pointer, which free ignores. Clearing the pointers afterwards makes a second call
   harmless, although count keeps its value. */
void MorvelChainFree(MorvelChain* chain) {
    if (chain->calls != NULL) {
        int32_t j;
        /* The pressure blocks are reachable only through calls, so they go before it. */
        for (j = 0; j < chain->count; ++j) free(chain->calls[j].pressures);
    }
    free(chain->calls);
    free(chain->outerWedges);
    free(chain->innerWedges);
    chain->calls = NULL;
    chain->outerWedges = NULL;
    chain->innerWedges = NULL;
}

/* Each failure leaves through the one exit at done, where status decides whether the chain is
   kept. The chain's old content is overwritten without being freed, so a chain that still owns
   blocks from an earlier run must go through MorvelChainFree first. */
int MorvelChainRun(MorvelChain* chain, const MorvelChainEntries* entries, const WallRecord* wall,
                   int32_t slopeFlag, float initialMaximum) {
    WallRecord* hostWall = (WallRecord*)malloc(sizeof(WallRecord));
    BackShape* hostShape = (BackShape*)calloc(1, sizeof(BackShape));
    InnerWedgeInfo* hostInfo = (InnerWedgeInfo*)calloc(1, sizeof(InnerWedgeInfo));
    size_t count;
    int32_t j;
    int status = -1;

    /* Has to come before the first jump to done, because MorvelChainFree reads these pointers. */
    memset(chain, 0, sizeof *chain);
    chain->wall = *wall;
    chain->slopeFlag = slopeFlag;
    chain->initialMaximum = initialMaximum;
    chain->bestInner = -1;
    chain->bestOuter = -1;
    if (hostWall == NULL || hostShape == NULL || hostInfo == NULL) goto done;
    /* Copies every byte, padding included, which a struct assignment need not do. */
    memcpy(hostWall, wall, sizeof *hostWall);

    /* The result is recorded but not tested, here and for KusabiWeight: the chain runs on whatever
       they return. */
    chain->haimenKeijoResult = entries->HaimenKeijo(hostWall, slopeFlag, hostShape);
    chain->shape = *hostShape;

    /* The count is from 1 to 32767, so none of the allocations below asks for zero bytes. */
    chain->count = MorvelChainCountFor(hostShape);
    count = (size_t)chain->count;
    chain->outerWedges = (WedgeRecord*)malloc(count * sizeof(WedgeRecord));
    chain->innerWedges = (WedgeRecord*)malloc(count * sizeof(WedgeRecord));
    chain->calls = (MorvelChainCall*)calloc(count, sizeof(MorvelChainCall));
    if (chain->outerWedges == NULL || chain->innerWedges == NULL || chain->calls == NULL) goto done;
    /* A fixed pattern rather than whatever the heap held: a record that the
     * library left unwritten would show in the text record, the same on
     * every run. */
    memset(chain->outerWedges, 0xA5, count * sizeof(WedgeRecord));
    memset(chain->innerWedges, 0xA5, count * sizeof(WedgeRecord));
    chain->kusabiWeightResult =
        entries->KusabiWeight(hostWall, slopeFlag, chain->count, hostShape, chain->outerWedges,
                              chain->innerWedges, hostInfo);
    /* A snapshot is needed because the same hostInfo is handed on to each Kaidoatu call below. */
    chain->infoAfterKusabiWeight = *hostInfo;

    chain->maximum = initialMaximum;
    for (j = 0; j < chain->count; ++j) {
        MorvelChainCall* call = &chain->calls[j];
        int32_t chosen;
        /* The same pattern, so that records the call fails to clear show. */
        call->pressures = (PressureRecord*)malloc(count * sizeof(PressureRecord));
        /* The blocks of earlier calls are released at done, along with everything else the chain
           holds. */
        if (call->pressures == NULL) goto done;
        memset(call->pressures, 0xA5, count * sizeof(PressureRecord));

        /* Saved before the call, since the maximum may be raised further down. */
        call->startingMaximum = chain->maximum;
        /* Takes the whole outer array but only the address of inner wedge j. hostInfo is not reset
           between calls, so a call starts with what the one before left in it. */
        call->result = entries->Kaidoatu(hostWall, chain->outerWedges, &chain->innerWedges[j],
                                         chain->count, chain->maximum, call->pressures, hostInfo);
        call->info = *hostInfo;

        chosen = LowSigned16(call->result);
        /* The range test must come first, as it guards the index into pressures. The comparison is
           strict, so on a tie the earlier inner wedge stays: from a maximum of 10, thrusts of 12,
           11 and 12 leave the maximum at 12 and bestInner at 0. A NaN thrust never wins. */
        if (chosen >= 0 && chosen < chain->count &&
            call->pressures[chosen].HorizontalThrust > chain->maximum) {
            chain->maximum = call->pressures[chosen].HorizontalThrust;
            chain->bestInner = j;
            chain->bestOuter = chosen;
        }
    }
    status = 0;

done:
    free(hostWall);
    free(hostShape);
    free(hostInfo);
    if (status != 0) MorvelChainFree(chain);
    return status;
}

/* ---- Text record ------------------------------------------------------------ */

typedef struct Line {
    char text[512];
    /* Index of the terminating null in text, at most 511. */
    size_t length;
    MorvelLineSink sink;
    void* context;
} Line;

/* vsnprintf returns the length the text would have needed, not what it wrote, so the sum is
   clamped. With length 500 and 20 more characters, 11 fit, and 520 is cut back to 511. */
static void Append(Line* line, const char* format, ...) {
    va_list args;
    int written;
    /* Without this bound the unsigned size passed to vsnprintf could wrap to a huge number. */
    if (line->length >= sizeof line->text) return;
    va_start(args, format);
    written = vsnprintf(line->text + line->length, sizeof line->text - line->length, format, args);
    va_end(args);
    if (written > 0) line->length += (size_t)written;
    if (line->length >= sizeof line->text) line->length = sizeof line->text - 1;
}

/* Begins a new line over the old text and leaves sink and context alone. It repeats the formatting
   of Append because variable arguments can't be passed on to another "..." function. */
static void Start(Line* line, const char* format, ...) {
    va_list args;
    int written;
    va_start(args, format);
    written = vsnprintf(line->text, sizeof line->text, format, args);
    va_end(args);
    line->length = written > 0 ? (size_t)written : 0;
    if (line->length >= sizeof line->text) line->length = sizeof line->text - 1;
}

/* The sink gets a pointer into the line's own buffer, which the next Start overwrites, so a sink
   must copy whatever it wants to keep. */
static void Emit(Line* line) { line->sink(line->context, line->text); }

/* Copying the bytes avoids the aliasing trouble of a pointer cast, and unsigned long matches the
   %lx in Hex. 1.0f gives 3f800000. */
static unsigned long BitsOf(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return (unsigned long)bits;
}

static void Hex(Line* line, float value) { Append(line, " %08lx", BitsOf(value)); }
/* Nine significant digits are enough to tell any two different floats apart. */
static void Decimal(Line* line, float value) { Append(line, " %.9g", (double)value); }

/* "tag name bits # decimal" */
static void NamedFloat(Line* line, const char* tag, const char* name, float value) {
    Start(line, "%s %s", tag, name);
    Hex(line, value);
    Append(line, " #");
    Decimal(line, value);
    Emit(line);
}

/* Writes all the bit patterns first, then the '#', then the decimals. Whatever is appended
   afterwards falls behind the '#' and is not compared. */
static void Floats(Line* line, const float* values, size_t n) {
    size_t k;
    for (k = 0; k < n; ++k) Hex(line, values[k]);
    Append(line, " #");
    for (k = 0; k < n; ++k) Decimal(line, values[k]);
}

static void Wedge(Line* line, const char* tag, int32_t index, const WedgeRecord* w) {
    const float values[4] = {w->Angle, w->Weight, w->Run, w->SlipLength};
    Start(line, "%s %ld", tag, (long)index);
    Floats(line, values, 4);
    Emit(line);
}

/* Neither starts nor emits a line: it finishes one the caller began. It must come last among the
   compared items, because it writes the '#'. */
static void Info(Line* line, const InnerWedgeInfo* info) {
    const float values[5] = {info->Angle, info->Run, info->SlipLength, info->Weight,
                             info->StemThrust};
    Floats(line, values, 5);
}

/* The order of lines and of values within them is the file format. Comparison goes by position, so
   a line added or moved here puts existing golden files out of step from that point on. */
void MorvelChainWrite(const MorvelChain* chain, const char* name, MorvelLineSink sink,
                      void* context) {
    const WallRecord* w = &chain->wall;
    const BackShape* s = &chain->shape;
    Line line;
    int32_t i, j;
    /* Only the sink and context are set here; text and length hold nothing usable until the first
       Start. */
    line.sink = sink;
    line.context = context;

    Start(&line, "# MorvelDLL earth-pressure chain: %s", name);
    Emit(&line);
    Start(&line, "# Floats are IEEE single bit patterns in hex; text after '#' is not compared.");
    Emit(&line);
    Start(&line, "wall %s", name);
    Emit(&line);

    /* Every WallRecord field that the chain reads. */
    NamedFloat(&line, "input", "WallHeight", w->WallHeight);
    NamedFloat(&line, "input", "ToeEndThickness", w->ToeEndThickness);
    NamedFloat(&line, "input", "ToeHaunch", w->ToeHaunch);
    NamedFloat(&line, "input", "StemHeight", w->StemHeight);
    NamedFloat(&line, "input", "HeelLength", w->HeelLength);
    NamedFloat(&line, "input", "BackBatter", w->BackBatter);
    NamedFloat(&line, "input", "SlopeHeight", w->SlopeHeight);
    NamedFloat(&line, "input", "SlopeGradient", w->SlopeGradient);
    NamedFloat(&line, "input", "Surcharge", w->Surcharge);
    NamedFloat(&line, "input", "FrictionAngle", w->FrictionAngle);
    NamedFloat(&line, "input", "Cohesion", w->Cohesion);
    NamedFloat(&line, "input", "UnitWeight", w->UnitWeight);
    NamedFloat(&line, "input", "SeismicCoefficient", w->SeismicCoefficient);
    Start(&line, "input SurchargeOn %d", (int)w->SurchargeOn);
    Emit(&line);
    Start(&line, "input SlopeFlag %ld", (long)chain->slopeFlag);
    Emit(&line);
    NamedFloat(&line, "input", "InitialMaximum", chain->initialMaximum);

    Start(&line, "HaimenKeijo %ld", (long)chain->haimenKeijoResult);
    Emit(&line);
    NamedFloat(&line, "shape", "OuterFrom", s->OuterFrom);
    NamedFloat(&line, "shape", "OuterTo", s->OuterTo);
    NamedFloat(&line, "shape", "InnerFrom", s->InnerFrom);
    NamedFloat(&line, "shape", "InnerTo", s->InnerTo);
    NamedFloat(&line, "shape", "CrackDepth", s->CrackDepth);
    NamedFloat(&line, "shape", "CrestDistance", s->CrestDistance);
    NamedFloat(&line, "shape", "CrestAngle", s->CrestAngle);
    NamedFloat(&line, "shape", "SlopeRun", s->SlopeRun);
    NamedFloat(&line, "shape", "SeismicAngle", s->SeismicAngle);
    NamedFloat(&line, "shape", "BackDistance", s->BackDistance);
    NamedFloat(&line, "shape", "GroundHeight", s->GroundHeight);
    NamedFloat(&line, "shape", "SlopeRemainder", s->SlopeRemainder);

    Start(&line, "count %d", (int)chain->count);
    Emit(&line);
    Start(&line, "KusabiWeight %ld", (long)chain->kusabiWeightResult);
    Emit(&line);
    for (i = 0; i < chain->count; ++i) Wedge(&line, "outer", i, &chain->outerWedges[i]);
    for (j = 0; j < chain->count; ++j) Wedge(&line, "inner", j, &chain->innerWedges[j]);
    Start(&line, "info");
    Info(&line, &chain->infoAfterKusabiWeight);
    Emit(&line);

    /* Each call gives one line of its own and count pressure lines, so a count of 46 makes 46 * 47
       = 2162 lines. */
    for (j = 0; j < chain->count; ++j) {
        const MorvelChainCall* call = &chain->calls[j];
        Start(&line, "call %ld start", (long)j);
        Hex(&line, call->startingMaximum);
        /* Only the index is written, so the upper 16 bits of the result take no part in a
           comparison. It stands before Info to stay ahead of the '#'. */
        Append(&line, " index %ld info", (long)LowSigned16(call->result));
        Info(&line, &call->info);
        Emit(&line);
        for (i = 0; i < chain->count; ++i) {
            const PressureRecord* p = &call->pressures[i];
            const float values[11] = {p->Angle,          p->Run,           p->SlipLength,
                                      p->TotalWeight,    p->OuterWeight,   p->OuterReaction,
                                      p->InnerReaction,  p->ThrustAngle,   p->ResultantThrust,
                                      p->HorizontalThrust, p->VerticalThrust};
            size_t k;
            Start(&line, "pressure %ld %ld", (long)j, (long)i);
            /* The bound must match the size of values above. */
            for (k = 0; k < 11; ++k) Hex(&line, values[k]);
            /* The thrust components are what people look for. */
            Append(&line, " # PH");
            Decimal(&line, p->HorizontalThrust);
            Append(&line, " PV");
            Decimal(&line, p->VerticalThrust);
            Emit(&line);
        }
    }

    /* When both indexes are -1, the maximum written is the initial one. */
    Start(&line, "best inner %ld outer %ld maximum", (long)chain->bestInner,
          (long)chain->bestOuter);
    Hex(&line, chain->maximum);
    Append(&line, " #");
    Decimal(&line, chain->maximum);
    Emit(&line);
    Start(&line, "end");
    Emit(&line);
}

/* ---- Comparison ------------------------------------------------------------- */

static size_t DataLength(const char* line) {
    /* For "count 46 # note" the '#' is at 9 and trimming the blank gives 8. A line that starts
       with '#' gives 0, so two such lines agree whatever they say. */
    const char* hash = strchr(line, '#');
    size_t n = hash != NULL ? (size_t)(hash - line) : strlen(line);
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t' || line[n - 1] == '\r' ||
                     line[n - 1] == '\n'))
        --n;
    return n;
}

int MorvelChainSameData(const char* expected, const char* actual) {
    const size_t n = DataLength(expected);
    /* Comparing lengths first keeps memcmp inside both strings and tells "count 4" from "count
       46". */
    return n == DataLength(actual) && memcmp(expected, actual, n) == 0;
}

typedef struct CompareState {
    FILE* golden;
    long line;
    long differences;
    MorvelChainMismatch* mismatch;
} CompareState;

/* Cuts the line to fit and always terminates it; size must be at least 1. */
static void CopyLine(char* to, size_t size, const char* from) {
    size_t n = strlen(from);
    while (n > 0 && (from[n - 1] == '\r' || from[n - 1] == '\n')) --n;
    if (n >= size) n = size - 1;
    memcpy(to, from, n);
    to[n] = '\0';
}

static void NoteDifference(CompareState* state, const char* expected, const char* actual) {
    /* The increment stands first so that each difference is counted, even with no mismatch record
       to fill. Only the first one is copied. */
    if (state->differences++ == 0 && state->mismatch != NULL) {
        state->mismatch->line = state->line;
        CopyLine(state->mismatch->expected, sizeof state->mismatch->expected, expected);
        CopyLine(state->mismatch->actual, sizeof state->mismatch->actual, actual);
    }
}

/* The sink given to MorvelChainWrite: each line written pulls one line from the golden file, so
   the two advance together and no record has to be stored. */
static void CompareLine(void* context, const char* actual) {
    CompareState* state = (CompareState*)context;
    char expected[1024];
    ++state->line;
    /* Once the golden file has ended, each further line counts as a difference, comment lines
       included. */
    if (fgets(expected, sizeof expected, state->golden) == NULL) {
        NoteDifference(state, "", actual);
    } else if (!MorvelChainSameData(expected, actual)) {
        NoteDifference(state, expected, actual);
    }
}

/* Reads from the stream's current position, so golden must stand at its start, and leaves it open
   for the caller. mismatch may be null. */
long MorvelChainCompare(const MorvelChain* chain, const char* name, FILE* golden,
                        MorvelChainMismatch* mismatch) {
    CompareState state;
    char extra[1024];
    state.golden = golden;
    state.line = 0;
    state.differences = 0;
    state.mismatch = mismatch;
    if (mismatch != NULL) {
        mismatch->line = 0;
        mismatch->expected[0] = '\0';
        mismatch->actual[0] = '\0';
    }
    MorvelChainWrite(chain, name, CompareLine, &state);
    while (fgets(extra, sizeof extra, golden) != NULL) {
        ++state.line;
        NoteDifference(&state, extra, "");
    }
    return state.differences;
}
