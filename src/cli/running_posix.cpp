#include "cli/running.h"

// Packages replace files by renaming, which a running program survives.
void announceRunning() {}
