// The bundled example wall (examples/cantilever-wall.json), compiled in so
// that every door onto the analysis runs it the same from a build tree, an
// installed location or a browser, with no file to find.
#ifndef MORVEL_WALL_BUNDLED_EXAMPLE_HPP
#define MORVEL_WALL_BUNDLED_EXAMPLE_HPP

namespace morvel_wall {

// The wall description, byte for byte as in the file.
const char* BundledExampleText();

// How reports name its source: "bundled example (examples/cantilever-wall.json)".
const char* BundledExampleName();

}  // namespace morvel_wall

#endif  // MORVEL_WALL_BUNDLED_EXAMPLE_HPP
