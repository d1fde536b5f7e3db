#include "cli/running.h"

#include <windows.h>

void announceRunning() {
    // Global for an installer run by another user (an administrator's);
    // Local where Global cannot be made. The handles close at exit.
    CreateMutexW(nullptr, FALSE, L"Global\\ZUNO-running");
    CreateMutexW(nullptr, FALSE, L"Local\\ZUNO-running");
}
