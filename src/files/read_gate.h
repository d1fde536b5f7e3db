// A test's hand on the engine's file reads: it slows a run or holds it at
// a known point, so a test of a long run waits for what it checks instead
// of racing a timer. Off unless a test sets it; no program sets it.
#pragma once

#include <cstdint>
#include <functional>

// Called on the run's thread before each read of an input file, with the
// bytes that input has given so far; it may sleep or wait.
using ReadGate = std::function<void(uint64_t bytesRead)>;

// An empty gate turns it off. Set it while no run reads.
void setReadGate(ReadGate gate);

// For the file seam: passes through the gate, if one is set.
void passReadGate(uint64_t bytesRead);

// Called by FolderEntry::removeIf before it looks at the name: a test's
// chance to change what the name leads to. Off unless a test sets it.
using RemovalGate = std::function<void()>;
void setRemovalGate(RemovalGate gate);
void passRemovalGate();
