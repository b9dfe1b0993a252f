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
//    where the user may set them, its owner and group). The temporary name
//    is shortened where the folder's longest file name demands it;
//  - a symbolic link is followed, and the file it points to is replaced;
//  - a stream the process already has open (standard output or error, named
//    /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N) is written
//    through that open descriptor, where it stands: a file opened for
//    appending (`>> log`) is appended to, a pipe gets the text. The name's
//    link is never followed, since its text (pipe:[N], or the file) is no
//    path to replace;
//  - anything else that is not a folder (a device, a FIFO) is written in
//    place, without a rename, as a shell redirection would; in-place writes
//    come first in the commit, so that a device that refuses the text (a
//    full disk, /dev/full) stops the run before any file is replaced;
//  - an existing file the user may not write is refused, as cp refuses it;
//  - a file the run has read (its input), or the stream it was read from by
//    any of its names, is refused, as are two outputs that name one file:
//    the report must not replace what it was made from.
//
// WriteOutputs keeps no state between calls and may run on several threads
// at once.
#ifndef MORVEL_WALL_OUTPUT_FILE_HPP
#define MORVEL_WALL_OUTPUT_FILE_HPP

#include "output/pending_files.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace morvel_wall {

// One output of a run: where it goes and its whole content.
struct OutputFile {
    std::string path;  // the file name; with a descriptor, only a name for messages
    std::string text;
    // An open stream (1 for standard output) written in place; -1: use path.
    int descriptor = -1;
};

// A file the run has read, by identity: an output that is the same file
// (through any link or second name) is refused.
struct InputFile {
    std::string name;  // as the user gave it, for messages
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // The open stream the input was read from (0 for standard input), or -1:
    // an output naming that stream (/dev/stdin, /dev/fd/0, /proc/self/fd/0)
    // is the input, whatever the stream is (a pipe, a terminal, a file).
    int descriptor = -1;
    // False when the stream is no regular file: device and inode are then
    // left out of the comparison (a terminal read to its end may be written).
    bool regularFile = true;
};

// The identity of the regular file at path (links followed), or of the one
// open as descriptor fd. False for anything else (a pipe, a terminal, a
// missing file): only a regular file can be replaced by an output.
bool IdentifyInputFile(const std::string& path, InputFile& input);
bool IdentifyInputDescriptor(int fd, const std::string& name, InputFile& input);

struct OutputOptions {
    std::vector<InputFile> inputs;
    // Where the temporary names are recorded while they exist, for a signal
    // handler to remove (pending_files.hpp); none when null.
    PendingFiles* pending = nullptr;
};

enum class OutputStatus {
    Written,  // every output is in place
    // Two outputs name the same file, or an output is an input (after
    // following links); nothing written.
    SameFile,
    Failed,  // an output could not be written; every file target is as it was
    // Every output is in place, but a folder could not be flushed to disk:
    // a crash of the system may still undo the change.
    Unflushed,
    // An output failed and undoing the others failed too: error says which
    // files keep the new content and where their old content is kept.
    NotRestored,
};

// Writes every output, or none. Unless Written, error holds a message that
// names the files and says what happened to them.
OutputStatus WriteOutputs(const std::vector<OutputFile>& outputs, std::string& error,
                          const OutputOptions& options = OutputOptions());

}  // namespace morvel_wall

#endif  // MORVEL_WALL_OUTPUT_FILE_HPP
