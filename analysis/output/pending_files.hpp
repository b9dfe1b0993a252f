// The names of files that a writer has on disk only for a moment (the
// temporary file that will replace a target, the second link kept to roll a
// replacement back), in a table that a signal handler may empty: when a run
// is ended by a signal (SIGINT, SIGTERM, SIGHUP, or any other whose default
// action ends the process), the handler removes them, so that no ".tmp-"
// file outlives the run.
//
// The library never installs a signal handler: signals belong to the process,
// and a host (a Python interpreter, a GUI) has its own. A program that wants
// the cleanup owns one table, installs its handler, and passes the table to
// WriteOutputs; the handler calls RemoveAll.
//
// Any number of threads may add and drop names at once, and a signal may
// arrive on any of them: every slot is claimed and released with lock-free
// atomic operations, the table never allocates after construction, and
// RemoveAll does nothing but atomic operations and unlink(2), all of which
// are async-signal-safe. A name that does not fit (the table is full, or the
// name is longer than PATH_MAX) is simply not covered: the write goes on.
#ifndef MORVEL_WALL_PENDING_FILES_HPP
#define MORVEL_WALL_PENDING_FILES_HPP

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace morvel_wall {

class PendingFiles {
public:
    // Each call of WriteOutputs uses at most two slots per output at a time.
    explicit PendingFiles(std::size_t capacity = 64);
    ~PendingFiles();
    PendingFiles(const PendingFiles&) = delete;
    PendingFiles& operator=(const PendingFiles&) = delete;

    // Records path; returns its slot, or -1 when it is not covered.
    int Add(const std::string& path) noexcept;
    // Forgets a slot that Add returned (nothing for -1).
    void Drop(int slot) noexcept;
    // Removes every recorded file. Async-signal-safe; the slots stay taken
    // until their owners drop them, so no name is read while it is rewritten.
    void RemoveAll() noexcept;

private:
    struct Slot;
    std::unique_ptr<Slot[]> slots_;
    std::size_t capacity_;
};

}  // namespace morvel_wall

#endif  // MORVEL_WALL_PENDING_FILES_HPP
