// Windows only, private to os_file_win32.cpp and its test: the security of
// a new object that holds a secret (a key file), an access list for the
// running user alone, who also owns it, protected from what the folder
// would hand on, as mode 0600 is on POSIX. The system's types stay out of
// here.
#pragma once

#include "files/system_code.h"

#include <memory>

class OwnerOnlySecurity {
  public:
    OwnerOnlySecurity();
    ~OwnerOnlySecurity();
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

    // A SECURITY_ATTRIBUTES* for CreateFileW and the like; null when the
    // running user could not be told, with GetLastError()'s code in error().
    void* attributes() const;
    SystemCode error() const { return error_; }

  private:
    struct State;
    static bool build(State& state);

    std::unique_ptr<State> state_;
    SystemCode error_ = 0;
};
