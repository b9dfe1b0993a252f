// Writing an output file without ever leaving a partial one: the text goes to
// a new file beside the target, which is then renamed over it. A reader sees
// either the old file or the complete new one.
#ifndef MORVEL_WALL_OUTPUT_FILE_HPP
#define MORVEL_WALL_OUTPUT_FILE_HPP

#include <string>

namespace morvel_wall {

// Returns false with a message naming the file when it cannot be written;
// the target is then unchanged and no temporary file remains.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_OUTPUT_FILE_HPP
