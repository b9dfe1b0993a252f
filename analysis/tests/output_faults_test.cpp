// The writer's answers when the file system fails at the worst moments: a
// rename in the commit, the rename that should undo it, the flush of the
// folder. The faults are injected at the system-call boundary: this program
// defines rename and fsync itself, and the writer, linked in statically,
// calls them instead of the C library's (ELF symbol interposition, Linux).
#include "output/output_file.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The faults of the current case. Test-only state: the interposed calls
// have no other way to learn it.
struct FaultPlan {
    int renameCalls = 0;
    int failRenamesFrom = 0;  // 1-based; 0: none fails
    int failRenamesTo = 0;
    bool failFolderFlush = false;
};
FaultPlan g_faults;

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    const int call = ++g_faults.renameCalls;
    if (g_faults.failRenamesFrom > 0 && call >= g_faults.failRenamesFrom &&
        call <= g_faults.failRenamesTo) {
        errno = EIO;
        return -1;
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int fsync(int fd) {
    struct stat st {};
    if (g_faults.failFolderFlush && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(OutputFaultsTest, WhatIsTrueAfterEachFailure) {
    struct Case {
        const char* what;
        FaultPlan faults;
        morvel_wall::OutputStatus status;
        const char* reportAfter;  // contents of a.txt and b.svg afterwards
        const char* drawingAfter;
        const char* message;  // {d} for the folder; * for the backup's unique suffix
    };
    using Status = morvel_wall::OutputStatus;
    const Case cases[] = {
        {"the second rename fails: the first is undone", {0, 2, 2, false}, Status::Failed, "old a",
         "old b", "cannot write {d}/b.svg: Input/output error"},
        {"the rename that undoes the first fails too: its old content is kept",
         {0, 2, 3, false}, Status::NotRestored, "new a", "old b",
         "cannot write {d}/b.svg: Input/output error; undoing the run failed too; {d}/a.txt keeps "
         "the new content, and its old content is in {d}/.a.txt.old-* (Input/output error)"},
        {"the folder cannot be flushed: both files are in place", {0, 0, 0, true},
         Status::Unflushed, "new a", "new b",
         "{d}/a.txt, {d}/b.svg written, but the folder {d} could not be flushed to disk "
         "(Input/output error): a crash of the system may still undo the change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path d =
            fs::temp_directory_path() / ("morvel-output-faults-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        std::ofstream(d / "a.txt") << "old a";
        std::ofstream(d / "b.svg") << "old b";
        const std::vector<morvel_wall::OutputFile> outputs = {{(d / "a.txt").string(), "new a"},
                                                              {(d / "b.svg").string(), "new b"}};
        std::string error;
        g_faults = c.faults;
        const Status status = morvel_wall::WriteOutputs(outputs, error);
        g_faults = FaultPlan();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(Read(d / "a.txt"), c.reportAfter);
        EXPECT_EQ(Read(d / "b.svg"), c.drawingAfter);

        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(d)) {
            const std::string name = entry.path().filename().string();
            if (name != "a.txt" && name != "b.svg") others.push_back(name);
        }
        std::string expected = c.message;
        for (std::size_t at; (at = expected.find("{d}")) != std::string::npos;) {
            expected.replace(at, 3, d.string());
        }
        const std::size_t star = expected.find('*');
        if (star == std::string::npos) {
            EXPECT_TRUE(others.empty()) << others.front();
            EXPECT_EQ(error, expected);
        } else {
            // The backup is never removed: it is the only copy of the old file.
            ASSERT_EQ(others.size(), 1u);
            EXPECT_EQ(others[0].rfind(".a.txt.old-", 0), 0u) << others[0];
            EXPECT_EQ(Read(d / others[0]), "old a");
            expected.replace(star, 1, others[0].substr(std::string(".a.txt.old-").size()));
            EXPECT_EQ(error, expected);
        }
        fs::remove_all(d);
    }
}

}  // namespace
