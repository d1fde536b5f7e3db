/*
 * Keeps two process-wide callbacks, one given a byte count and one given nothing, and runs them on
 * the thread that passes the gate; with none set, passing does nothing.
 */
#include "files/read_gate.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {
std::atomic<bool> gateSet{false};
std::mutex gateLock;
std::shared_ptr<const ReadGate> theGate;
} // namespace

void setReadGate(ReadGate gate) {
    const std::lock_guard lock(gateLock);
    theGate = gate ? std::make_shared<const ReadGate>(std::move(gate)) : nullptr;
    gateSet.store(theGate != nullptr);
}

void passReadGate(uint64_t bytesRead) {
    if (!gateSet.load(std::memory_order_relaxed)) {
        return;
    }
    // The shared copy keeps the callback alive if another thread replaces it, and calling it
    // outside the lock lets it set the gate itself.
    std::shared_ptr<const ReadGate> gate;
    {
        const std::lock_guard lock(gateLock);
        gate = theGate;
    }
    if (gate) {
        (*gate)(bytesRead);
    }
}

namespace {
std::mutex removalLock;
RemovalGate theRemovalGate;
} // namespace

void setRemovalGate(RemovalGate gate) {
    const std::lock_guard lock(removalLock);
    theRemovalGate = std::move(gate);
}

void passRemovalGate() {
    RemovalGate gate;
    {
        const std::lock_guard lock(removalLock);
        gate = theRemovalGate;
    }
    if (gate) {
        gate();
    }
}
