/*
 * Replaces a file's content in one step: the text goes into a temporary file in the target's own
 * folder, which is then renamed over the target. Until that rename the target keeps its old
 * content, and a failed write, close or rename removes the temporary file. Failures come back as
 * false with a message in error.
 */
#include "output_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <random>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvel_wall {
namespace {

bool Failed(const std::string& path, const std::string& reason, std::string& error) {
    error = "cannot write " + path + ": " + reason;
    return false;
}

#if !defined(_WIN32)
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
        // After a short write, say 4 of 10 bytes, the next pass starts at the fifth byte with 6
        // left.
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}
#endif

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(fs::path(path), ec)) return Failed(path, "it is a directory", error);
    const fs::path target(path);
    // A bare name such as wall.svg has no parent path, so "." stands in; sharing the target's
    // folder keeps the rename within one file system.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (dir / ("." + target.filename().string() + ".tmp-")).string();

#if defined(_WIN32)
    std::random_device random;
    temp += std::to_string(random());
    // The x mode makes fopen fail if the name already exists, so a repeated random number cannot
    // overwrite another file.
    std::FILE* file = std::fopen(temp.c_str(), "wbx");
    if (file == nullptr) return Failed(path, std::strerror(errno), error);
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed) {
        std::remove(temp.c_str());
        return Failed(path, "write error", error);
    }
#else
    temp += "XXXXXX";
    // mkstemp replaces the six X's in place, so temp holds the real name afterwards.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Failed(path, std::strerror(errno), error);
    // mkstemp creates the file for its owner only; give it the permissions a
    // newly created file gets under the user's umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, static_cast<mode_t>(0666 & ~mask));
    const bool ok = WriteAll(fd, text);
    // Saved now because close may overwrite errno.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        ::unlink(temp.c_str());
        return Failed(path, std::strerror(ok ? errno : writeErrno), error);
    }
#endif
    fs::rename(fs::path(temp), target, ec);
    if (ec) {
        // The message is copied first because the remove below reuses ec.
        const std::string reason = ec.message();
        fs::remove(fs::path(temp), ec);
        return Failed(path, reason, error);
    }
    return true;
}

}  // namespace morvel_wall
