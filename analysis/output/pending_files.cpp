#include "output/pending_files.hpp"

#include <climits>
#include <cstring>

#if !defined(_WIN32)
#include <unistd.h>
#else
#include <cstdio>
#endif

#ifndef PATH_MAX
#define PATH_MAX 4096
#endif

namespace morvel_wall {

static_assert(ATOMIC_INT_LOCK_FREE == 2, "a signal handler may only use lock-free atomics");

namespace {

// A slot's life: Free -> Filling (its owner writes the name) -> Held -> Free
// when its owner drops it. A signal handler moves Held -> Removing -> Removed
// and never touches a slot in another state, so it never reads a name that
// is being written; the owner waits out Removing (a single unlink, run by a
// handler on another thread) before it frees the slot.
enum SlotState : int { kFree, kFilling, kHeld, kRemoving, kRemoved };

}  // namespace

struct PendingFiles::Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

PendingFiles::PendingFiles(std::size_t capacity)
    : slots_(new Slot[capacity]), capacity_(capacity) {}

PendingFiles::~PendingFiles() = default;

int PendingFiles::Add(const std::string& path) noexcept {
    if (path.size() >= PATH_MAX) return -1;
    for (std::size_t k = 0; k < capacity_ && k <= INT_MAX; ++k) {
        Slot& slot = slots_[k];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
            continue;
        }
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(kHeld, std::memory_order_release);
        return static_cast<int>(k);
    }
    return -1;
}

void PendingFiles::Drop(int slot) noexcept {
    if (slot < 0 || static_cast<std::size_t>(slot) >= capacity_) return;
    std::atomic<int>& state = slots_[static_cast<std::size_t>(slot)].state;
    for (;;) {
        int seen = state.load(std::memory_order_acquire);
        if (seen == kRemoving) continue;  // a handler on another thread is unlinking it
        if (state.compare_exchange_weak(seen, kFree, std::memory_order_acq_rel)) return;
    }
}

void PendingFiles::RemoveAll() noexcept {
    for (std::size_t k = 0; k < capacity_; ++k) {
        Slot& slot = slots_[k];
        int expected = kHeld;
        if (!slot.state.compare_exchange_strong(expected, kRemoving, std::memory_order_acquire)) {
            continue;
        }
#if !defined(_WIN32)
        ::unlink(slot.path);
#else
        std::remove(slot.path);
#endif
        slot.state.store(kRemoved, std::memory_order_release);
    }
}

}  // namespace morvel_wall
