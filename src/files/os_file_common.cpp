// The platform-neutral half of the file seam: the input's look-ahead and
// the temporary files' slots. Only system calls live in os_file_<x>.cpp.
#include "files/os_file_common.h"
#include "files/os_file.h"
#include "files/read_gate.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace temporary_slots {

namespace {

constexpr int kSlots = 8;

// Set aside before any output is opened. A slot is armed only while its
// folder and name are set and the file exists.
struct Slot {
    std::atomic<bool> taken{false};   // owned by an output
    std::atomic<bool> armed{false};   // folder and name are set
    std::atomic<bool> removed{false}; // removeArmed has removed its file
    intptr_t folder = -1;
    alignas(8) unsigned char name[kNameBytes] = {}; // wide names too
};

// An atomic built on a lock could hang a handler that interrupted the lock's holder.
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler reads these");
Slot slots[kSlots];

} // namespace

int arm(intptr_t folder, const void* name, size_t bytes) {
    if (bytes > kNameBytes) {
        return -1;
    }
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = slots[i];
        bool free = false;
        // The exchange claims the slot for one caller, so two outputs opened at once cannot fill
        // the same one.
        if (slot.taken.compare_exchange_strong(free, true)) {
            memcpy(slot.name, name, bytes);
            slot.folder = folder;
            slot.removed.store(false);
            // Armed last, with release: removeArmed's acquire load then sees the whole name and
            // its folder, never a half-copied one.
            slot.armed.store(true, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void disarm(int& index) {
    if (index >= 0) {
        // Disarmed before it is given up, so the next owner never fills a slot that is still
        // armed.
        slots[index].armed.store(false, std::memory_order_release);
        slots[index].taken.store(false, std::memory_order_release);
        index = -1;
    }
}

bool wasRemoved(int index) {
    return index >= 0 && slots[index].removed.load(std::memory_order_acquire);
}

void removeArmed(Remove remove) noexcept {
    for (Slot& slot : slots) {
        if (slot.armed.load(std::memory_order_acquire)) {
            remove(slot.folder, slot.name);
            slot.removed.store(true, std::memory_order_release);
        }
    }
}

} // namespace temporary_slots

namespace flush_fault {

namespace {
std::atomic<SystemCode> fault{0};
}

void set(SystemCode error) noexcept {
    fault.store(error);
}

SystemCode error() noexcept {
    return fault.load();
}

} // namespace flush_fault

namespace direct_writes {
namespace {
std::atomic<uint64_t> threshold{0};
}

void setFrom(uint64_t bytes) noexcept {
    threshold.store(bytes);
}

uint64_t from() noexcept {
    const uint64_t set = threshold.load();
    return set != 0 ? set : kFrom;
}

} // namespace direct_writes

InputFile::~InputFile() {
    close();
}

// One call never mixes the look-ahead with a fresh read. With 12 bytes held, a request for 100
// returns 12, so a short count is not the end of the file.
ptrdiff_t InputFile::readSome(uint8_t* buffer, size_t size) {
    if (aheadAt_ < ahead_.size()) {
        const size_t take = std::min(size, ahead_.size() - aheadAt_);
        memcpy(buffer, ahead_.data() + aheadAt_, take);
        aheadAt_ += take;
        if (aheadAt_ == ahead_.size()) {
            ahead_.clear();
            aheadAt_ = 0;
        }
        return ptrdiff_t(take);
    }
    return readRaw(buffer, size);
}

void InputFile::countRead(uint64_t size) {
    // The gate is passed with the count before these bytes are added.
    passReadGate(bytesRead_);
    bytesRead_ += size;
    // The exchange takes a failure left by a readAt exactly once and turns it into the run's own
    // error state.
    if (const SystemCode failed = failedAt_.exchange(0); failed != 0) {
        readFailed_ = true;
        error_ = FileCause::system(FileCall::Read, failed);
    }
}

// size is the total wanted, not an addition: with 16 bytes held, asking for 64 reads up to 48
// more. The result may be longer than size if more was already held, and the reference shows later
// changes to ahead_.
const std::string& InputFile::lookAhead(size_t size) {
    if (aheadAt_ > 0) {
        ahead_.erase(0, aheadAt_);
        aheadAt_ = 0;
    }
    while (ahead_.size() < size && handle_ != -1 && !readFailed_) {
        const size_t had = ahead_.size();
        ahead_.resize(size);
        const ptrdiff_t got = readRaw(reinterpret_cast<uint8_t*>(ahead_.data() + had), size - had);
        // Trims the string to what arrived, so no filler bytes are handed out. If 20 of those 48
        // came, it holds 36 and the loop asks for 28.
        ahead_.resize(had + size_t(got > 0 ? got : 0));
        if (got <= 0) {
            break;
        }
    }
    return ahead_;
}

// Can be called twice, as handle_ is then -1. The error, readFailed_, size and byte count are
// kept: runFile asks for error() after closing.
void InputFile::close() {
    if (handle_ != -1 && ownsHandle_) {
        releaseHandle();
    }
    handle_ = -1;
    ownsHandle_ = true;
    ahead_.clear();
    aheadAt_ = 0;
    positional_ = false;
    permissions_.reset();
    identity_.reset();
    linkOwner_ = -1;
}
