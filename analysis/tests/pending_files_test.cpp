// The table a signal handler empties: it removes exactly the files still
// recorded, and stays consistent when many threads write at once.
#include "output/output_file.hpp"
#include "output/pending_files.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch directory that lives as long as the object. The process id and the object's address in
// its name keep parallel test runs and two live folders apart. The destructor deletes the
// directory with whatever is left in it, so threads that write there must be joined first.
class Folder {
public:
    Folder() {
        path_ = fs::temp_directory_path() /
                ("morvel-pending-" + std::to_string(::getpid()) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    // The stream is a temporary, closed at the end of its statement, so the file is complete on
    // disk before its path is returned.
    std::string File(const std::string& name, const char* content = "x") const {
        const std::string path = (path_ / name).string();
        std::ofstream(path) << content;
        return path;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no specified order; sorting lets a test compare against a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

TEST(PendingFilesTest, RemoveAllRemovesWhatIsStillRecorded) {
    Folder folder;
    morvel_wall::PendingFiles pending(3);
    // The first three files fill the table's three slots, which is why the fourth Add below
    // returns -1.
    const int kept = pending.Add(folder.File("dropped"));
    ASSERT_GE(pending.Add(folder.File("held-1")), 0);
    ASSERT_GE(pending.Add(folder.File("held-2")), 0);
    ASSERT_GE(kept, 0);
    EXPECT_EQ(pending.Add(folder.File("no-room")), -1);
    EXPECT_EQ(pending.Add(std::string(70000, 'x')), -1);
    pending.Drop(kept);
    // The -1 of a refused Add may be handed back to Drop: the slots still held are unaffected, as
    // the checks below show.
    pending.Drop(-1);
    pending.RemoveAll();
    // "dropped" survives because its slot was given up before RemoveAll, and "no-room" because it
    // never got one; both held files are gone.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dropped", "no-room"}));
    // Removed slots stay taken until their owners drop them.
    EXPECT_EQ(pending.Add(folder.File("after")), 0);
    // "after" took the slot freed by Drop(kept), so the table is full again although the files of
    // the other two slots no longer exist.
    EXPECT_EQ(pending.Add(folder.File("after-2")), -1);
}

TEST(PendingFilesTest, WritersOnManyThreadsShareOneTable) {
    constexpr int kThreads = 4;
    constexpr int kRuns = 40;
    Folder folder;
    morvel_wall::PendingFiles pending(8);  // fewer slots than the writers want at once
    std::vector<std::thread> threads;
    // One counter per thread, sized before any thread starts: each thread writes only its own
    // element, so no lock is needed.
    std::vector<int> failures(kThreads, 0);
    for (int k = 0; k < kThreads; ++k) {
        // The index is captured by value because the loop goes on changing k; everything else is
        // captured by reference and must outlive the join below.
        threads.emplace_back([&, k] {
            const std::string base = (folder.Path() / ("out-" + std::to_string(k))).string();
            for (int run = 0; run < kRuns; ++run) {
                morvel_wall::OutputOptions options;
                options.pending = &pending;
                std::string error;
                const std::vector<morvel_wall::OutputFile> outputs = {
                    {base + ".txt", "report " + std::to_string(run)},
                    {base + ".svg", "drawing " + std::to_string(run)}};
                if (morvel_wall::WriteOutputs(outputs, error, options) !=
                    morvel_wall::OutputStatus::Written) {
                    ++failures[static_cast<std::size_t>(k)];
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    EXPECT_EQ(folder.Names().size(), 2u * kThreads);  // no side file left
    // Every slot was given back.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(pending.Add("/nonexistent/" + std::to_string(k)), k);
}

}  // namespace
