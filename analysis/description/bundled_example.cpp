/*
 * Compiles the included text into one static array, so the returned pointer stays valid throughout
 * the run.
 */
#include "description/bundled_example.hpp"

namespace morvel_wall {

const char* BundledExampleText() {
    static const char kText[] =
#include "bundled_example.inc"
        ;
    return kText;
}

const char* BundledExampleName() { return "bundled example (examples/cantilever-wall.json)"; }

}  // namespace morvel_wall
