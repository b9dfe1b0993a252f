#include "output/output_file.hpp"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <filesystem>
#include <system_error>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace morvel_wall {
namespace {

bool Refuse(const std::string& path, const std::string& reason, std::string& error) {
    error = "cannot write " + path + ": " + reason;
    return false;
}

std::string SameFileMessage(const std::string& first, const std::string& second) {
    return "cannot write " + first + " and " + second +
           ": they name the same file; give each output a file of its own";
}

std::string InputFileMessage(const std::string& output, const std::string& input) {
    return "cannot write " + output + ": it is also an input (" + input +
           "), which the output would replace; give the output a file of its own";
}

// A name for a new file beside a target that no other writer picks: the
// process, the clock and the call's own stack address (which differs between
// threads), plus a retry counter. Uniqueness is finally settled by O_EXCL.
std::string UniqueSuffix(unsigned attempt) {
    const auto clock =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto stack = reinterpret_cast<std::uintptr_t>(&attempt);
    std::uint64_t mix = clock ^ (static_cast<std::uint64_t>(stack) << 7) ^ attempt;
#if !defined(_WIN32)
    mix ^= static_cast<std::uint64_t>(::getpid()) << 40;
#endif
    mix *= 0x9E3779B97F4A7C15ull;
    char text[24];
    std::snprintf(text, sizeof text, "%012llx", static_cast<unsigned long long>(mix >> 16));
    return text;
}

// The bytes of name kept in a side file's name of at most room bytes, cut
// where a UTF-8 character starts, so that the shortened name stays readable.
std::string NamePrefix(const std::string& name, std::size_t room) {
    if (name.size() <= room) return name;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

#if defined(_WIN32)

// Windows builds of the tools are not the target of this program's file
// handling: the text goes to a temporary file beside the target, which
// replaces it; two outputs are the same file when their canonical paths are.
OutputStatus WriteAllOutputs(const std::vector<OutputFile>& outputs, const OutputOptions& options,
                             std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> canonical;
    for (const OutputFile& out : outputs) {
        if (out.descriptor >= 0) {
            Refuse(out.path, "writing to an open stream is not supported here", error);
            return OutputStatus::Failed;
        }
        if (fs::is_directory(fs::path(out.path), ec)) {
            Refuse(out.path, "it is a directory", error);
            return OutputStatus::Failed;
        }
        for (const InputFile& input : options.inputs) {
            if (fs::equivalent(fs::path(input.name), fs::path(out.path), ec)) {
                error = InputFileMessage(out.path, input.name);
                return OutputStatus::SameFile;
            }
        }
        canonical.push_back(fs::weakly_canonical(fs::path(out.path), ec));
        for (std::size_t k = 0; k + 1 < canonical.size(); ++k) {
            if (canonical[k] == canonical.back()) {
                error = SameFileMessage(outputs[k].path, out.path);
                return OutputStatus::SameFile;
            }
        }
    }
    std::vector<std::string> temps;
    const auto discard = [&] {
        for (const std::string& t : temps) std::remove(t.c_str());
    };
    for (const OutputFile& out : outputs) {
        const fs::path target(out.path);
        const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
        const std::string temp =
            (dir / ("." + NamePrefix(target.filename().string(), 200) + ".tmp-" + UniqueSuffix(0)))
                .string();
        std::FILE* file = std::fopen(temp.c_str(), "wbx");
        if (file == nullptr) {
            Refuse(out.path, std::strerror(errno), error);
            discard();
            return OutputStatus::Failed;
        }
        temps.push_back(temp);
        const bool ok = std::fwrite(out.text.data(), 1, out.text.size(), file) == out.text.size();
        if (std::fclose(file) != 0 || !ok) {
            discard();
            Refuse(out.path, "write error", error);
            return OutputStatus::Failed;
        }
    }
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        fs::rename(fs::path(temps[k]), fs::path(outputs[k].path), ec);
        if (ec) {
            discard();
            Refuse(outputs[k].path, ec.message(), error);
            return OutputStatus::Failed;
        }
    }
    return OutputStatus::Written;
}

#else

// Symbolic links followed before a target counts as missing, as the kernel
// limits them.
constexpr int kMaxLinks = 40;

std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all of text to fd, retrying short writes and interruptions.
bool WriteAll(int fd, const std::string& text) {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

int CloseKeepingErrno(int fd) {
    const int saved = errno;
    const int result = ::close(fd);
    errno = saved;
    return result;
}

// A descriptor number written in decimal, as in /dev/fd/3; -1 otherwise.
int DescriptorNumber(const std::string& digits) {
    if (digits.empty() || digits.size() > 9) return -1;
    int fd = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
        fd = fd * 10 + (c - '0');
    }
    return fd;
}

bool SameFolder(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The descriptor that path names when it is one of the process's open
// streams, -1 otherwise: /dev/stdin, /dev/stdout, /dev/stderr, a name in
// /dev/fd, or a name in the process's own descriptor folder of /proc however
// it is spelt (/proc/self/fd, /proc/PID/fd, through links).
int OpenStreamNamed(const std::string& path) {
    if (path == "/dev/stdin") return 0;
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    const std::string folder = Folder(path);
    const int fd = DescriptorNumber(BaseName(path));
    if (fd < 0) return -1;
    if (folder == "/dev/fd" || folder == "/proc/self/fd" ||
        folder == "/proc/" + std::to_string(::getpid()) + "/fd") {
        return fd;
    }
    return SameFolder(folder, "/proc/self/fd") ? fd : -1;
}

// One target of a run, from the name the user gave to the file that changes.
struct Target {
    const OutputFile* output = nullptr;
    std::string path;      // the file written, every symbolic link followed
    bool exists = false;   // an existing file, replaced or written in place
    bool inPlace = false;  // not a regular file: written without a rename
    int stream = -1;       // an open descriptor written in place
    // A stream open for reading only: refused once it is known not to be an
    // input, which has a message of its own.
    bool readOnly = false;
    struct stat status {};
    // Identity for the same-file test: an existing file by device and inode;
    // a new one by its folder's device and inode and its name.
    dev_t device = 0;
    ino_t inode = 0;
    std::string newName;
    std::string temp;    // the prepared content, beside the target
    std::string backup;  // a second link to the replaced file, to roll back
    int tempSlot = -1;   // their slots in the signal handler's table
    int backupSlot = -1;
    bool committed = false;
};

// A stream already open in this process: written through its descriptor,
// which must be open for writing. One open for reading only is refused after
// the identity test, which tells a stream that is the input (/dev/stdin) by
// its own message.
bool ResolveStream(Target& t, int fd, std::string& error) {
    const std::string& given = t.output->path;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return Refuse(given, std::strerror(errno), error);
    t.readOnly = (flags & O_ACCMODE) == O_RDONLY;
    if (::fstat(fd, &t.status) != 0) return Refuse(given, std::strerror(errno), error);
    t.stream = fd;
    t.exists = true;
    t.inPlace = true;
    t.path = given;
    t.device = t.status.st_dev;
    t.inode = t.status.st_ino;
    return true;
}

bool Resolve(Target& t, std::string& error) {
    const std::string& given = t.output->path;
    if (t.output->descriptor >= 0) return ResolveStream(t, t.output->descriptor, error);
    std::string path = given;
    for (int links = 0;; ++links) {
        if (path.empty() || path.back() == '/') return Refuse(given, std::strerror(EISDIR), error);
        const int stream = OpenStreamNamed(path);
        if (stream >= 0) return ResolveStream(t, stream, error);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return Refuse(given, std::strerror(errno), error);
            // A new file: its folder must exist.
            struct stat folder {};
            if (::stat(Folder(path).c_str(), &folder) != 0) {
                return Refuse(given, std::strerror(errno), error);
            }
            if (!S_ISDIR(folder.st_mode)) return Refuse(given, std::strerror(ENOTDIR), error);
            t.path = path;
            t.device = folder.st_dev;
            t.inode = folder.st_ino;
            t.newName = BaseName(path);
            return true;
        }
        if (S_ISLNK(st.st_mode)) {
            if (links >= kMaxLinks) return Refuse(given, std::strerror(ELOOP), error);
            std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) +
                                     1);
            const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
            if (n < 0) return Refuse(given, std::strerror(errno), error);
            if (static_cast<std::size_t>(n) >= buffer.size()) {
                return Refuse(given, "its symbolic link changed while it was read", error);
            }
            const std::string link(buffer.data(), static_cast<std::size_t>(n));
            path = (!link.empty() && link[0] == '/') ? link : Folder(path) + "/" + link;
            continue;
        }
        if (S_ISDIR(st.st_mode)) return Refuse(given, "it is a directory", error);
        t.path = path;
        t.exists = true;
        t.inPlace = !S_ISREG(st.st_mode);
        t.status = st;
        t.device = st.st_dev;
        t.inode = st.st_ino;
        if (!t.inPlace) {
            // The user must be allowed to write the file itself, not only
            // its folder: opening it for writing (without truncating) asks
            // the kernel exactly that, for root, ACLs and read-only mounts
            // alike.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) return Refuse(given, std::strerror(errno), error);
            ::close(fd);
        }
        return true;
    }
}

// Refuses a target that is an input of the run or another output.
OutputStatus CheckIdentity(const std::vector<Target>& targets, std::size_t k,
                           const std::vector<InputFile>& inputs, std::string& error) {
    const Target& t = targets[k];
    for (const InputFile& input : inputs) {
        const bool sameStream = t.stream >= 0 && t.stream == input.descriptor;
        const bool sameFile = t.newName.empty() && input.regularFile &&
                              input.device == static_cast<std::uint64_t>(t.device) &&
                              input.inode == static_cast<std::uint64_t>(t.inode);
        if (sameStream || sameFile) {
            error = InputFileMessage(t.output->path, input.name);
            return OutputStatus::SameFile;
        }
    }
    for (std::size_t i = 0; i < k; ++i) {
        const Target& other = targets[i];
        if (other.device == t.device && other.inode == t.inode && other.newName == t.newName) {
            error = SameFileMessage(other.output->path, t.output->path);
            return OutputStatus::SameFile;
        }
    }
    return OutputStatus::Written;
}

// A file name beside the target for the run's own use, "." + name + tag +
// a unique suffix, kept within the folder's longest file name (a target may
// already use nearly all of it).
std::string SideName(const std::string& target, const char* tag, unsigned attempt) {
    const std::string folder = Folder(target);
    errno = 0;
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::string suffix = tag + UniqueSuffix(attempt);
    std::string name = BaseName(target);
    if (limit > 0 || errno != 0) {
        // No answer: 255 bytes, the limit of every common file system.
        const std::size_t max = limit > 0 ? static_cast<std::size_t>(limit) : 255;
        const std::size_t fixed = 1 + suffix.size();
        name = NamePrefix(name, max > fixed ? max - fixed : 0);
    }
    return folder + "/." + name + suffix;
}

void Forget(PendingFiles* pending, int& slot) {
    if (pending != nullptr) pending->Drop(slot);
    slot = -1;
}

// The content in a new temporary file beside the target, flushed to disk,
// with the replaced file's permission bits (and owner, where allowed). The
// name is recorded for a signal handler before the file exists, so that
// there is no moment when it exists unrecorded.
bool Prepare(Target& t, PendingFiles* pending, std::string& error) {
    const std::string& given = t.output->path;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        t.temp = SideName(t.path, ".tmp-", attempt);
        if (pending != nullptr) t.tempSlot = pending->Add(t.temp);
        // 0666: a new file gets the permissions the user's umask gives it.
        fd = ::open(t.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int reason = errno;
            Forget(pending, t.tempSlot);
            errno = reason;
            if (reason != EEXIST) break;
        }
    }
    if (fd < 0) {
        const std::string reason = std::strerror(errno);
        t.temp.clear();
        if (!t.exists) return Refuse(given, reason, error);
        return Refuse(
            given, "cannot create the file that replaces it in " + Folder(t.path) + ": " + reason,
            error);
    }
    bool ok = true;
    if (t.exists) {
        // chown first: it may clear permission bits that fchmod then sets.
        if (t.status.st_uid != ::geteuid() || t.status.st_gid != ::getegid()) {
            if (::fchown(fd, t.status.st_uid, t.status.st_gid) != 0 && errno != EPERM) ok = false;
        }
        ok = ok && ::fchmod(fd, t.status.st_mode & 0777) == 0;
    }
    ok = ok && WriteAll(fd, t.output->text) && ::fsync(fd) == 0;
    if (CloseKeepingErrno(fd) != 0) ok = false;
    if (!ok) return Refuse(given, std::strerror(errno), error);
    return true;
}

// An open stream gets the text where it stands; a device or FIFO gets it as
// a shell redirection would give it.
bool WriteInPlace(const Target& t, std::string& error) {
    if (t.stream >= 0) {
        if (!WriteAll(t.stream, t.output->text)) {
            return Refuse(t.output->path, std::strerror(errno), error);
        }
        return true;
    }
    const int fd = ::open(t.path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Refuse(t.output->path, std::strerror(errno), error);
    const bool ok = WriteAll(fd, t.output->text);
    if (CloseKeepingErrno(fd) != 0 || !ok)
        return Refuse(t.output->path, std::strerror(errno), error);
    return true;
}

// A second name for the file about to be replaced, so that a later failure
// can put it back. Best effort: a file system without hard links gives none.
void KeepBackup(Target& t, PendingFiles* pending) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = SideName(t.path, ".old-", attempt);
        if (pending != nullptr) t.backupSlot = pending->Add(name);
        if (::link(t.path.c_str(), name.c_str()) == 0) {
            t.backup = name;
            return;
        }
        const int reason = errno;
        Forget(pending, t.backupSlot);
        if (reason != EEXIST) return;
    }
}

// Puts back every committed target and removes the side files. A replaced
// file whose backup cannot be renamed back keeps the backup, the only copy
// of its old content, and is named in what is returned; empty when every
// target is as it was.
std::string RollBack(std::vector<Target>& targets, PendingFiles* pending) {
    std::string kept;
    for (Target& t : targets) {
        if (t.committed) {
            // From here on the backup may be the only copy of the old file:
            // no signal handler may remove it.
            Forget(pending, t.backupSlot);
            if (!t.backup.empty()) {
                if (::rename(t.backup.c_str(), t.path.c_str()) == 0) {
                    t.backup.clear();
                } else {
                    kept += "; " + t.output->path + " keeps the new content, and its old content " +
                            "is in " + t.backup + " (" + std::strerror(errno) + ")";
                    t.backup.clear();  // kept, never removed
                }
            } else if (!t.exists) {
                ::unlink(t.path.c_str());
            } else {
                kept += "; " + t.output->path +
                        " keeps the new content: its folder gave no second link to keep the old";
            }
        }
        if (!t.temp.empty()) ::unlink(t.temp.c_str());
        // Not committed: the target itself is still the old file.
        if (!t.backup.empty()) ::unlink(t.backup.c_str());
        Forget(pending, t.tempSlot);
        Forget(pending, t.backupSlot);
        t.temp.clear();
        t.backup.clear();
    }
    return kept;
}

OutputStatus Abandon(std::vector<Target>& targets, PendingFiles* pending, std::string& error) {
    const std::string kept = RollBack(targets, pending);
    if (kept.empty()) return OutputStatus::Failed;
    error += "; undoing the run failed too" + kept;
    return OutputStatus::NotRestored;
}

// Makes the renames durable: each folder is flushed once. The outputs are in
// place whatever happens here, so a failure says so.
OutputStatus Flush(const std::vector<Target>& targets, std::string& error) {
    std::vector<std::string> folders;
    std::string names;
    for (const Target& t : targets) {
        if (t.inPlace) continue;
        names += (names.empty() ? "" : ", ") + t.output->path;
        const std::string folder = Folder(t.path);
        bool seen = false;
        for (const std::string& f : folders) seen = seen || f == folder;
        if (!seen) folders.push_back(folder);
    }
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Some file systems cannot flush a folder (EINVAL); that is no error.
        if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
            const std::string reason = std::strerror(errno);
            if (fd >= 0) ::close(fd);
            error = names + " written, but the folder " + folder +
                    " could not be flushed to disk (" + reason +
                    "): a crash of the system may still undo the change";
            return OutputStatus::Unflushed;
        }
        ::close(fd);
    }
    return OutputStatus::Written;
}

OutputStatus WriteAllOutputs(const std::vector<OutputFile>& outputs, const OutputOptions& options,
                             std::string& error) {
    PendingFiles* const pending = options.pending;
    std::vector<Target> targets(outputs.size());
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        Target& t = targets[k];
        t.output = &outputs[k];
        if (!Resolve(t, error)) return OutputStatus::Failed;
        const OutputStatus identity = CheckIdentity(targets, k, options.inputs, error);
        if (identity != OutputStatus::Written) return identity;
        if (t.readOnly) {
            Refuse(t.output->path, std::strerror(EBADF), error);
            return OutputStatus::Failed;
        }
    }

    // Prepare: every replacement content on disk beside its target.
    for (Target& t : targets) {
        if (t.inPlace) continue;
        if (!Prepare(t, pending, error)) return Abandon(targets, pending, error);
    }
    // Commit: first the writes that cannot be undone and may well fail,
    // then the renames, which a failure rolls back.
    for (const Target& t : targets) {
        if (t.inPlace && !WriteInPlace(t, error)) return Abandon(targets, pending, error);
    }
    for (Target& t : targets) {
        if (t.inPlace) continue;
        if (t.exists) KeepBackup(t, pending);
        if (::rename(t.temp.c_str(), t.path.c_str()) != 0) {
            Refuse(t.output->path, std::strerror(errno), error);
            return Abandon(targets, pending, error);
        }
        // The temporary name is gone; it stays recorded until here, where
        // removing it would find nothing.
        Forget(pending, t.tempSlot);
        t.temp.clear();
        t.committed = true;
    }
    for (Target& t : targets) {
        if (!t.backup.empty()) ::unlink(t.backup.c_str());
        Forget(pending, t.backupSlot);
        t.backup.clear();
    }
    return Flush(targets, error);
}

#endif

}  // namespace

#if defined(_WIN32)

bool IdentifyInputFile(const std::string& path, InputFile& input) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) return false;
    input = InputFile{path, 0, 0};
    return true;
}

bool IdentifyInputDescriptor(int /*fd*/, const std::string& /*name*/, InputFile& /*input*/) {
    return false;
}

#else

namespace {

bool IdentifyStatus(const struct stat& st, const std::string& name, InputFile& input) {
    if (!S_ISREG(st.st_mode)) return false;
    input.name = name;
    input.device = static_cast<std::uint64_t>(st.st_dev);
    input.inode = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

}  // namespace

bool IdentifyInputFile(const std::string& path, InputFile& input) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && IdentifyStatus(st, path, input);
}

bool IdentifyInputDescriptor(int fd, const std::string& name, InputFile& input) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && IdentifyStatus(st, name, input);
}

#endif

OutputStatus WriteOutputs(const std::vector<OutputFile>& outputs, std::string& error,
                          const OutputOptions& options) {
    return WriteAllOutputs(outputs, options, error);
}

}  // namespace morvel_wall
