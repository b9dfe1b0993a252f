/* Writes the golden records of the earth-pressure chain, one file per golden
 * wall, from the shared library this program is linked against. How and when
 * to run it: earth/golden/README.md. The tests never run it. */
#include "MorvelDLL.h"

#include "chain_golden_walls.h"
#include "support/chain_runner.h"

#include <stdio.h>
#include <string.h>

#ifndef MORVEL_GOLDEN_DIR
#error "MORVEL_GOLDEN_DIR must name the folder of the golden records"
#endif

static void WriteLine(void* context, const char* line) {
    fputs(line, (FILE*)context);
    fputc('\n', (FILE*)context);
}

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : MORVEL_GOLDEN_DIR;
    MorvelChainEntries entries;
    size_t i;
    entries.HaimenKeijo = HaimenKeijo;
    entries.KusabiWeight = KusabiWeight;
    entries.Kaidoatu = Kaidoatu;

    for (i = 0; i < MorvelGoldenWallCount(); ++i) {
        const MorvelGoldenWall g = MorvelGoldenWallAt(i);
        MorvelChain chain;
        char path[1024];
        FILE* file;
        if (MorvelChainRun(&chain, &entries, &g.wall, g.slopeFlag, g.initialMaximum) != 0) {
            fprintf(stderr, "%s: out of memory\n", g.name);
            return 1;
        }
        snprintf(path, sizeof path, "%s/%s.txt", folder, g.name);
        /* Binary mode: the same LF line ends on every platform. */
        file = fopen(path, "wb");
        if (file == NULL) {
            fprintf(stderr, "cannot write %s\n", path);
            MorvelChainFree(&chain);
            return 1;
        }
        MorvelChainWrite(&chain, g.name, WriteLine, file);
        if (fclose(file) != 0) {
            fprintf(stderr, "cannot finish %s\n", path);
            MorvelChainFree(&chain);
            return 1;
        }
        printf("%s: count %d, best inner %ld outer %ld, maximum %.9g\n", path, (int)chain.count,
               (long)chain.bestInner, (long)chain.bestOuter, (double)chain.maximum);
        MorvelChainFree(&chain);
    }
    return 0;
}
