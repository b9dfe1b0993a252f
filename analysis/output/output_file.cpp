#include "output/output_file.hpp"

#include <cerrno>
#include <chrono>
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

#if defined(_WIN32)

// Windows builds of the tools are not the target of this program's file
// handling: the text goes to a temporary file beside the target, which
// replaces it; two outputs are the same file when their canonical paths are.
OutputStatus WriteAllOutputs(const std::vector<OutputFile>& outputs, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> canonical;
    for (const OutputFile& out : outputs) {
        if (fs::is_directory(fs::path(out.path), ec)) {
            Refuse(out.path, "it is a directory", error);
            return OutputStatus::Failed;
        }
        canonical.push_back(fs::weakly_canonical(fs::path(out.path), ec));
        for (std::size_t k = 0; k + 1 < canonical.size(); ++k) {
            if (canonical[k] == canonical.back()) {
                error = "cannot write " + outputs[k].path + " and " + out.path +
                        ": they name the same file; give each output a file of its own";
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
            (dir / ("." + target.filename().string() + ".tmp-" + UniqueSuffix(0))).string();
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

// One target of a run, from the name the user gave to the file that changes.
struct Target {
    const OutputFile* output = nullptr;
    std::string path;      // the file written, every symbolic link followed
    bool exists = false;   // an existing file, replaced or written in place
    bool inPlace = false;  // not a regular file: written without a rename
    struct stat status {};
    // Identity for the same-file test: an existing file by device and inode;
    // a new one by its folder's device and inode and its name.
    dev_t device = 0;
    ino_t inode = 0;
    std::string newName;
    std::string temp;    // the prepared content, beside the target
    std::string backup;  // a second link to the replaced file, to roll back
    bool committed = false;
};

bool Resolve(Target& t, std::string& error) {
    const std::string& given = t.output->path;
    std::string path = given;
    for (int links = 0;; ++links) {
        if (path.empty() || path.back() == '/') return Refuse(given, std::strerror(EISDIR), error);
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

// The content in a new temporary file beside the target, flushed to disk,
// with the replaced file's permission bits (and owner, where allowed).
bool Prepare(Target& t, std::string& error) {
    const std::string& given = t.output->path;
    const std::string stem = Folder(t.path) + "/." + BaseName(t.path) + ".tmp-";
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        t.temp = stem + UniqueSuffix(attempt);
        // 0666: a new file gets the permissions the user's umask gives it.
        fd = ::open(t.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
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

// A device or FIFO gets the text as a shell redirection would give it.
bool WriteInPlace(const Target& t, std::string& error) {
    const int fd = ::open(t.path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Refuse(t.output->path, std::strerror(errno), error);
    const bool ok = WriteAll(fd, t.output->text);
    if (CloseKeepingErrno(fd) != 0 || !ok)
        return Refuse(t.output->path, std::strerror(errno), error);
    return true;
}

// A second name for the file about to be replaced, so that a later failure
// can put it back. Best effort: a file system without hard links gives none.
void KeepBackup(Target& t) {
    const std::string stem = Folder(t.path) + "/." + BaseName(t.path) + ".old-";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + UniqueSuffix(attempt);
        if (::link(t.path.c_str(), name.c_str()) == 0) {
            t.backup = name;
            return;
        }
        if (errno != EEXIST) return;
    }
}

void RollBack(std::vector<Target>& targets) {
    for (Target& t : targets) {
        if (t.committed) {
            if (!t.backup.empty()) {
                if (::rename(t.backup.c_str(), t.path.c_str()) == 0) t.backup.clear();
            } else if (!t.exists) {
                ::unlink(t.path.c_str());
            }
        }
        if (!t.temp.empty()) ::unlink(t.temp.c_str());
        if (!t.backup.empty()) ::unlink(t.backup.c_str());
    }
}

OutputStatus WriteAllOutputs(const std::vector<OutputFile>& outputs, std::string& error) {
    std::vector<Target> targets(outputs.size());
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        Target& t = targets[k];
        t.output = &outputs[k];
        if (!Resolve(t, error)) return OutputStatus::Failed;
        for (std::size_t i = 0; i < k; ++i) {
            const Target& other = targets[i];
            if (other.device == t.device && other.inode == t.inode && other.newName == t.newName) {
                error = "cannot write " + other.output->path + " and " + t.output->path +
                        ": they name the same file; give each output a file of its own";
                return OutputStatus::SameFile;
            }
        }
    }

    // Prepare: every replacement content on disk beside its target.
    for (Target& t : targets) {
        if (t.inPlace) continue;
        if (!Prepare(t, error)) {
            RollBack(targets);
            return OutputStatus::Failed;
        }
    }
    // Commit: first the writes that cannot be undone and may well fail,
    // then the renames, which a failure rolls back.
    for (const Target& t : targets) {
        if (t.inPlace && !WriteInPlace(t, error)) {
            RollBack(targets);
            return OutputStatus::Failed;
        }
    }
    for (Target& t : targets) {
        if (t.inPlace) continue;
        if (t.exists) KeepBackup(t);
        if (::rename(t.temp.c_str(), t.path.c_str()) != 0) {
            Refuse(t.output->path, std::strerror(errno), error);
            RollBack(targets);
            return OutputStatus::Failed;
        }
        t.temp.clear();
        t.committed = true;
    }
    // Durable: the renames themselves reach the disk with each folder.
    for (Target& t : targets) {
        if (!t.backup.empty()) ::unlink(t.backup.c_str());
        if (t.inPlace) continue;
        const int fd = ::open(Folder(t.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Some file systems cannot flush a folder (EINVAL); that is no error.
        if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
            const std::string reason = std::strerror(errno);
            if (fd >= 0) ::close(fd);
            Refuse(t.output->path,
                   "written, but its folder could not be flushed to disk: " + reason, error);
            return OutputStatus::Failed;
        }
        ::close(fd);
    }
    return OutputStatus::Written;
}

#endif

}  // namespace

OutputStatus WriteOutputs(const std::vector<OutputFile>& outputs, std::string& error) {
    return WriteAllOutputs(outputs, error);
}

}  // namespace morvel_wall
