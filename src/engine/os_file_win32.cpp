// The Windows side of the file seam, through the ANSI API: names are the
// bytes of the system's code page, as the rest of the program hands them.
#include "os_file.h"

#include <windows.h>

namespace {

HANDLE handleOf(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// A failed open becomes -1, the value that readRaw takes to mean no open file.
intptr_t toHandle(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<intptr_t>(handle);
}

bool hasZeroByte(const ByteString& name) {
    return name.find('\0') != ByteString::npos;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Six letters that differ from run to run and from call to call; the
// exclusive creation below is what makes the name safe.
ByteString tempSuffix(unsigned attempt) {
    static unsigned counter = 0;
    // The counter makes two calls within one tick of the clock differ, and attempt changes the
    // name again after a clash.
    uint32_t seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount() ^ (++counter << 16) ^
                    (attempt * 40503u);
    ByteString suffix;
    for (int i = 0; i < 6; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, so the index is taken from
        // bit 16 up.
        suffix += "abcdefghijklmnopqrstuvwxyz0123456789"[(seed >> 16) % 36];
    }
    return suffix;
}

} // namespace

InputFile::~InputFile() {
    close();
}

bool InputFile::open(const ByteString& name) {
    close();
    if (name.empty() || hasZeroByte(name)) {
        return false;
    }
    HANDLE made = CreateFileA(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (made == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(made, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(made);
        return false;
    }
    handle_ = toHandle(made);
    size_ = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    bytesRead_ = 0;
    return true;
}

ptrdiff_t InputFile::readSome(uint8_t* buffer, size_t size) {
    if (handle_ == -1) {
        return -1;
    }
    const DWORD ask = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(handleOf(handle_), buffer, ask, &got, nullptr)) {
        readFailed_ = true;
        return -1;
    }
    bytesRead_ += got;
    return static_cast<ptrdiff_t>(got);
}

void InputFile::close() {
    if (handle_ != -1) {
        CloseHandle(handleOf(handle_));
        handle_ = -1;
    }
}

// Windows writes behind on its own; nothing flushes in the background.
struct BackgroundFlush {};

AtomicOutput::AtomicOutput() = default;

// An output that was never committed leaves no temporary file and an untouched target. After a
// commit, abort finds no handle and no name to act on.
AtomicOutput::~AtomicOutput() {
    abort();
}

bool AtomicOutput::open(const ByteString& target) {
    abort();
    if (target.empty() || hasZeroByte(target)) {
        return false;
    }
    const DWORD attributes = GetFileAttributesA(target.c_str());
    targetExisted_ = attributes != INVALID_FILE_ATTRIBUTES;
    if (targetExisted_) {
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
            return false;
        }
        // Refuses a file that another program holds against writing.
        HANDLE probe = CreateFileA(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            return false;
        }
        CloseHandle(probe);
        targetMode_ = attributes;
    } else {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            return false;
        }
        targetMode_ = FILE_ATTRIBUTE_NORMAL;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const ByteString name = target + ".zuno-tmp-" + tempSuffix(attempt);
        HANDLE made = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (made != INVALID_HANDLE_VALUE) {
            handle_ = toHandle(made);
            tempName_ = name;
            target_ = target;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    return false;
}

bool AtomicOutput::writeAll(const uint8_t* data, size_t size) {
    if (handle_ == -1) {
        return false;
    }
    while (size > 0) {
        const DWORD ask = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD put = 0;
        if (!WriteFile(handleOf(handle_), data, ask, &put, nullptr) || put == 0) {
            return false;
        }
        data += put;
        size -= put;
    }
    return true;
}

bool AtomicOutput::commit() {
    if (handle_ == -1) {
        return false;
    }
    const bool flushed = FlushFileBuffers(handleOf(handle_)) != 0;
    const bool closed = CloseHandle(handleOf(handle_)) != 0;
    handle_ = -1;
    if (!flushed || !closed || !SetFileAttributesA(tempName_.c_str(), targetMode_) ||
        !MoveFileExA(tempName_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        abort();
        return false;
    }
    tempName_.clear();
    return true;
}

void AtomicOutput::abort() {
    if (handle_ != -1) {
        CloseHandle(handleOf(handle_));
        handle_ = -1;
    }
    if (!tempName_.empty()) {
        SetFileAttributesA(tempName_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(tempName_.c_str());
        tempName_.clear();
    }
}

bool sameFile(const ByteString& a, const ByteString& b) {
    if (a == b) {
        return true;
    }
    if (hasZeroByte(a) || hasZeroByte(b)) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info[2]{};
    const ByteString* names[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        HANDLE h = CreateFileA(names[i]->c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            return false;
        }
        const bool ok = GetFileInformationByHandle(h, &info[i]) != 0;
        CloseHandle(h);
        if (!ok) {
            return false;
        }
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}
