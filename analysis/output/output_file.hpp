// Writing the files of one run as a unit: every output is prepared first and
// committed last, so that when any of them fails none of the targets is left
// changed, and a reader never sees a partly written file.
//
// What a target is decides how it is written, as careful command-line tools
// do it:
//  - a regular file, or a name that does not exist yet, is replaced
//    atomically and durably: the text goes to a temporary file in the same
//    folder, which is flushed to disk, renamed over the target, and the
//    folder is flushed too. An existing file keeps its permission bits (and,
//    where the user may set them, its owner and group);
//  - a symbolic link is followed, and the file it points to is replaced;
//  - anything else that is not a folder (a device, a FIFO) is written in
//    place, without a rename, as a shell redirection would; such writes come
//    first in the commit, so that a device that refuses the text (a full
//    disk, /dev/full) stops the run before any file is replaced;
//  - an existing file the user may not write is refused, as cp refuses it.
#ifndef MORVEL_WALL_OUTPUT_FILE_HPP
#define MORVEL_WALL_OUTPUT_FILE_HPP

#include <string>
#include <vector>

namespace morvel_wall {

// One output of a run: where it goes and its whole content.
struct OutputFile {
    std::string path;
    std::string text;
};

enum class OutputStatus {
    Written,   // every output is in place
    SameFile,  // two outputs name the same file (after following links); nothing written
    Failed,    // an output could not be written; every target is as it was
};

// Writes every output, or none. On SameFile and Failed, error holds a message
// that names the file and the reason.
OutputStatus WriteOutputs(const std::vector<OutputFile>& outputs, std::string& error);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_OUTPUT_FILE_HPP
