// What the two sides of the file seam share, kept out of os_file.h: the
// slots where the temporary files' names wait for a program that ends on
// a signal or a console event, and the fault a test puts in place of the
// commit's flush. Each platform file stores what its own
// removal needs (POSIX: the folder's handle and the base name; Windows:
// the full wide name) and removes by it.
#pragma once

#include "files/system_code.h"

#include <cstddef>
#include <cstdint>

namespace temporary_slots {

inline constexpr size_t kNameBytes = 4096; // the terminating zero included

// The slot's index; -1 when every slot is taken or the name does not fit:
// that temporary file then stays behind a signal, as after a kill -9.
int arm(intptr_t folder, const void* name, size_t bytes);
// Frees the slot (index -1 does nothing) and sets index to -1.
void disarm(int& index);

// True once removeArmed has removed the slot's file: Windows still lets an
// open file whose name was deleted be renamed, and then drops it on close.
bool wasRemoved(int index);

using Remove = void (*)(intptr_t folder, const void* name) noexcept;
// Calls remove for each armed slot; neither allocates nor locks, so it is
// as safe in a signal handler as remove is.
void removeArmed(Remove remove) noexcept;

} // namespace temporary_slots

namespace flush_fault {

// For tests: while error is not 0, the flush that makes a temporary file
// durable before its rename (fsync, FlushFileBuffers) fails with that
// system error code instead of running.
void set(SystemCode error) noexcept;
// 0, or the code set.
SystemCode error() noexcept;

} // namespace flush_fault

namespace direct_writes {

// Past this many bytes an output goes on in direct writes, where the
// system takes them (POSIX): smaller outputs stay in the page cache, where
// a copy into aligned buffers would cost more than the cache's fresh pages.
inline constexpr uint64_t kFrom = uint64_t{512} << 20;

// For tests: outputs past bytes (a multiple of 4096) go on in direct
// writes; 0 restores kFrom.
void setFrom(uint64_t bytes) noexcept;
uint64_t from() noexcept;

} // namespace direct_writes
