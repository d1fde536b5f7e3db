// The Windows side of the file seam, through the wide API: names are UTF-8,
// as on POSIX, and reach the system as UTF-16; a long one in the \\?\ form.
#include "files/os_file.h"
#include "files/os_file_common.h"
#include "files/read_gate.h"

#include "files/os_file_win32.h"
#include "files/output_target_win32.h"
#include "files/owner_only_win32.h"

#include "codec/utf16.h"
#include "codec/windows1250.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>
#include <vector>
#include <windows.h>
#include <winternl.h>

static_assert(std::is_same_v<SystemCode, DWORD>, "GetLastError's type");

namespace {

HANDLE handleOf(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

intptr_t toHandle(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<intptr_t>(handle);
}

// Only the \\?\ form passes MAX_PATH, and it must be absolute with no "."
// or "..": the system's own full name gives that.
std::wstring longForm(const std::wstring& name) {
    if (name.size() < MAX_PATH || name.starts_with(L"\\\\?\\")) {
        return name;
    }
    std::wstring full(name.size() + MAX_PATH, L'\0');
    const DWORD size = GetFullPathNameW(name.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (size == 0 || size >= full.size()) {
        return name;
    }
    full.resize(size);
    if (full.starts_with(L"\\\\")) {
        return full.starts_with(L"\\\\.\\") ? full : L"\\\\?\\UNC\\" + full.substr(2);
    }
    return full.size() > 2 && full[1] == L':' ? L"\\\\?\\" + full : full;
}

// The name as the wide API takes it; none for one that is not UTF-8.
std::optional<std::wstring> systemName(const ByteString& name) {
    auto wide = toWide(name);
    if (wide) {
        *wide = longForm(*wide);
    }
    return wide;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Six letters that differ from run to run and from call to call; the
// exclusive creation below is what makes the name safe.
ByteString tempSuffix(unsigned attempt) {
    static unsigned counter = 0;
    uint32_t seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount() ^ (++counter << 16) ^
                    (attempt * 40503u);
    ByteString suffix;
    for (int i = 0; i < 6; ++i) {
        seed = seed * 1103515245u + 12345u;
        suffix += "abcdefghijklmnopqrstuvwxyz0123456789"[(seed >> 16) % 36];
    }
    return suffix;
}

FileCause failed(FileCall call) {
    return FileCause::system(call, GetLastError());
}

// A folder is refused by CreateFileW as access denied; say what it is.
FileCause openError(const std::wstring& name) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileCause::refused(FileCall::Open, FileRefusal::Folder);
    }
    return FileCause::system(FileCall::Open, error);
}

// Writes until all is out; false with error set when a write fails.
bool writeFully(HANDLE file, const uint8_t* data, size_t size, FileCause& error) {
    while (size > 0) {
        const DWORD ask = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD put = 0;
        if (!WriteFile(file, data, ask, &put, nullptr) || put == 0) {
            const DWORD why = GetLastError();
            error = FileCause::system(FileCall::Write,
                                      put == 0 && why == 0 ? DWORD(ERROR_WRITE_FAULT) : why);
            return false;
        }
        data += put;
        size -= put;
    }
    return true;
}

} // namespace

bool InputFile::open(const ByteString& name) {
    close();
    readFailed_ = false;
    const auto wide = systemName(name);
    if (name.empty() || !wide) {
        error_ = name.empty() ? FileCause::system(FileCall::Open, ERROR_FILE_NOT_FOUND)
                              : FileCause::refused(FileCall::Open, FileRefusal::BadName);
        return false;
    }
    HANDLE made = CreateFileW(wide->c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (made == INVALID_HANDLE_VALUE) {
        error_ = openError(*wide);
        return false;
    }
    return adopt(toHandle(made), true);
}

// The folder is held without leave to delete it, so that neither it nor a
// folder above it can be moved or removed while the entry is open.
struct FolderEntry::State {
    HANDLE folder = INVALID_HANDLE_VALUE;
    std::wstring folderName;
    std::wstring name; // the file's, as the wide API takes it
};

bool InputFile::open(const FolderEntry& entry) {
    const FolderEntry::State& e = *entry.state_;
    if (e.folder == INVALID_HANDLE_VALUE) {
        close();
        error_ = FileCause::system(FileCall::Open, ERROR_INVALID_HANDLE);
        return false;
    }
    return open(fromWide(e.name));
}

bool InputFile::openStandardInput() {
    close();
    readFailed_ = false;
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (in == INVALID_HANDLE_VALUE || in == nullptr) {
        error_ = FileCause::system(FileCall::Open, ERROR_INVALID_HANDLE);
        return false;
    }
    return adopt(toHandle(in), false);
}

bool InputFile::adopt(intptr_t handle, bool owned) {
    HANDLE made = handleOf(handle);
    size_ = 0;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(made) == FILE_TYPE_DISK && GetFileInformationByHandle(made, &info)) {
        size_ = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    } else if (owned && GetFileType(made) == FILE_TYPE_DISK) {
        error_ = failed(FileCall::Stat);
        CloseHandle(made);
        return false;
    }
    // Standard input that tells no more is read as a stream.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error_ = FileCause::refused(FileCall::Open, FileRefusal::Folder);
        if (owned) {
            CloseHandle(made);
        }
        return false;
    }
    if (GetFileType(made) == FILE_TYPE_DISK && info.nNumberOfLinks > 0) {
        identity_ = FileIdentity{info.dwVolumeSerialNumber,
                                 (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    }
    handle_ = handle;
    ownsHandle_ = owned;
    bytesRead_ = 0;
    error_ = {};
    positional_ = owned && GetFileType(made) == FILE_TYPE_DISK;
    return true;
}

ptrdiff_t InputFile::readAt(uint64_t offset, uint8_t* buffer, size_t size) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD ask = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(handleOf(handle_), buffer, ask, &got, &at)) {
        if (GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        failedAt_.store(GetLastError());
        return -1;
    }
    return static_cast<ptrdiff_t>(got);
}

ptrdiff_t InputFile::readRaw(uint8_t* buffer, size_t size) {
    if (handle_ == -1) {
        return -1;
    }
    passReadGate(bytesRead_);
    const DWORD ask = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(handleOf(handle_), buffer, ask, &got, nullptr)) {
        // A pipe whose writer has closed it has come to its end.
        if (GetLastError() == ERROR_BROKEN_PIPE) {
            return 0;
        }
        error_ = failed(FileCall::Read);
        readFailed_ = true;
        return -1;
    }
    bytesRead_ += got;
    return static_cast<ptrdiff_t>(got);
}

void InputFile::releaseHandle() {
    CloseHandle(handleOf(handle_));
}

// Windows writes behind on its own; nothing flushes in the background.
struct AtomicOutput::State {
    HANDLE handle = INVALID_HANDLE_VALUE; // the temporary file, open to write and delete
    HANDLE folder = INVALID_HANDLE_VALUE; // the target's folder, which both go through
    std::wstring targetBase;              // the target's name in folder
    std::wstring tempName;                // its full name, for a console event's removal
    int slot = -1;                        // where removeTemporaryOutputs finds tempName
    DWORD targetAttributes = 0;           // given to the temporary file before the rename
};

namespace {

std::wstring::size_type lastSeparator(const std::wstring& name) {
    return name.find_last_of(L"\\/");
}

std::wstring folderOf(const std::wstring& name) {
    const auto at = lastSeparator(name);
    if (at == std::wstring::npos) {
        return L".";
    }
    std::wstring folder = name.substr(0, at);
    // "C:" alone is the drive's current folder, "\\?\C:" the volume itself.
    return folder.ends_with(L':') || folder.empty() ? name.substr(0, at + 1) : folder;
}

std::wstring baseOf(const std::wstring& name) {
    const auto at = lastSeparator(name);
    return at == std::wstring::npos ? name : name.substr(at + 1);
}

// A handle of the folder that names are made and renamed in; share: what
// others may do to the folder meanwhile.
HANDLE openFolder(const std::wstring& folder, DWORD share) {
    return CreateFileW(folder.c_str(), FILE_TRAVERSE | SYNCHRONIZE, share, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Creates base in the folder through its handle, to write and to delete;
// others may delete it while it is open, so that a console event can remove
// it while this thread still writes. None with error set.
HANDLE createIn(HANDLE folder, const std::wstring& base, SystemCode& error) {
    UNICODE_STRING name;
    name.Buffer = const_cast<PWSTR>(base.c_str());
    name.Length = USHORT(base.size() * sizeof(wchar_t));
    name.MaximumLength = name.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE made = nullptr;
    const NTSTATUS status =
        NtCreateFile(&made, GENERIC_WRITE | DELETE | SYNCHRONIZE, &attributes, &io, nullptr,
                     FILE_ATTRIBUTE_NORMAL, FILE_SHARE_DELETE, FILE_CREATE,
                     FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (status < 0) {
        error = RtlNtStatusToDosError(status);
        return INVALID_HANDLE_VALUE;
    }
    return made;
}

// Gives the open file the name base in the folder, replacing what is there;
// false with error set. The system's own call, as Wine's
// SetFileInformationByHandle takes no name relative to a folder.
bool renameInto(HANDLE file, HANDLE folder, const std::wstring& base, SystemCode& error) {
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + base.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = folder;
    info->FileNameLength = DWORD(base.size() * sizeof(wchar_t));
    memcpy(info->FileName, base.data(), info->FileNameLength);
    IO_STATUS_BLOCK io{};
    const NTSTATUS status =
        NtSetInformationFile(file, &io, info, ULONG(buffer.size()), FileRenameInformation);
    error = status < 0 ? RtlNtStatusToDosError(status) : 0;
    return status >= 0;
}

bool deleteThrough(HANDLE file) {
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose) != 0;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber, (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace

AtomicOutput::AtomicOutput() : state_(std::make_unique<State>()) {}

AtomicOutput::~AtomicOutput() {
    abort();
}

bool AtomicOutput::open(const ByteString& target, const InputFile* /*like*/) {
    abort();
    State& s = *state_;
    error_ = {};
    const auto named = systemName(target);
    if (target.empty() || !named) {
        error_ = target.empty() ? FileCause::system(FileCall::Open, ERROR_FILE_NOT_FOUND)
                                : FileCause::refused(FileCall::Open, FileRefusal::BadName);
        return false;
    }
    const auto wide = landingOf(*named, error_);
    if (!wide) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
            error_ = FileCause::refused(FileCall::Open, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                                                            ? FileRefusal::Folder
                                                            : FileRefusal::ReadOnly);
            return false;
        }
        // Refuses a file that another program holds against writing.
        HANDLE probe = CreateFileW(wide->c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            error_ = failed(FileCall::Open);
            return false;
        }
        CloseHandle(probe);
        s.targetAttributes = attributes;
    } else {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            error_ = FileCause::system(FileCall::Stat, error);
            return false;
        }
        s.targetAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    const std::wstring folder = folderOf(*wide);
    s.folder = openFolder(folder, kShareAll);
    if (s.folder == INVALID_HANDLE_VALUE) {
        error_ = failed(FileCall::OpenFolder);
        return false;
    }
    s.targetBase = baseOf(*wide);
    // A name past the system's 255 characters takes the short form.
    const std::wstring prefix =
        s.targetBase.size() + 16 > 255 ? L".zuno-tmp-" : s.targetBase + L".zuno-tmp-";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const ByteString suffix = tempSuffix(attempt);
        const std::wstring base = prefix + std::wstring(suffix.begin(), suffix.end());
        SystemCode error = 0;
        HANDLE made = createIn(s.folder, base, error);
        if (made != INVALID_HANDLE_VALUE) {
            s.handle = made;
            s.tempName = longForm(folder + (folder.ends_with(L'\\') ? L"" : L"\\") + base);
            s.slot = temporary_slots::arm(-1, s.tempName.c_str(),
                                          (s.tempName.size() + 1) * sizeof(wchar_t));
            return true;
        }
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            error_ = FileCause::system(FileCall::CreateTemporary, error);
            abort();
            return false;
        }
    }
    error_ = FileCause::system(FileCall::CreateTemporary, ERROR_FILE_EXISTS);
    abort();
    return false;
}

bool AtomicOutput::writeAll(const uint8_t* data, size_t size) {
    State& s = *state_;
    if (s.handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    return writeFully(s.handle, data, size, error_);
}

namespace {

// FlushFileBuffers, or the fault a test put in its place.
bool flushTemporary(HANDLE file) {
    if (const SystemCode fault = flush_fault::error(); fault != 0) {
        SetLastError(fault);
        return false;
    }
    return FlushFileBuffers(file);
}

} // namespace

bool AtomicOutput::commit() {
    State& s = *state_;
    if (s.handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    FileCause failure;
    FILE_BASIC_INFO basic{}; // times left as they are
    basic.FileAttributes = s.targetAttributes;
    if (!flushTemporary(s.handle)) {
        failure = failed(FileCall::Sync);
    } else if (!SetFileInformationByHandle(s.handle, FileBasicInfo, &basic, sizeof basic)) {
        failure = failed(FileCall::SetMode);
    }
    if (!failure && temporary_slots::wasRemoved(s.slot)) {
        // A console event has taken it.
        failure = FileCause::system(FileCall::Rename, ERROR_FILE_NOT_FOUND);
    }
    if (SystemCode why = 0; !failure && !renameInto(s.handle, s.folder, s.targetBase, why)) {
        failure = FileCause::system(FileCall::Rename, why);
    }
    if (failure) {
        error_ = failure;
        abort();
        return false;
    }
    // A handler that still finds the slot only misses the renamed name.
    temporary_slots::disarm(s.slot);
    s.tempName.clear();
    CloseHandle(s.handle);
    s.handle = INVALID_HANDLE_VALUE;
    CloseHandle(s.folder);
    s.folder = INVALID_HANDLE_VALUE;
    return true;
}

void AtomicOutput::abort() {
    State& s = *state_;
    if (s.handle != INVALID_HANDLE_VALUE) {
        deleteThrough(s.handle);
        CloseHandle(s.handle);
        s.handle = INVALID_HANDLE_VALUE;
    }
    s.tempName.clear();
    temporary_slots::disarm(s.slot);
    if (s.folder != INVALID_HANDLE_VALUE) {
        CloseHandle(s.folder);
        s.folder = INVALID_HANDLE_VALUE;
    }
}

void removeTemporaryOutputs() noexcept {
    // Still open: the name goes once the program's handle closes.
    temporary_slots::removeArmed([](intptr_t, const void* name) noexcept {
        DeleteFileW(static_cast<const wchar_t*>(name));
    });
}

FolderEntry::FolderEntry() : state_(std::make_unique<State>()) {}

FolderEntry::~FolderEntry() {
    if (state_->folder != INVALID_HANDLE_VALUE) {
        CloseHandle(state_->folder);
    }
}

bool FolderEntry::open(const ByteString& name) {
    State& s = *state_;
    if (s.folder != INVALID_HANDLE_VALUE) {
        CloseHandle(s.folder);
        s.folder = INVALID_HANDLE_VALUE;
    }
    const auto wide = systemName(name);
    if (!wide) {
        error_ = FileCause::refused(FileCall::OpenFolder, FileRefusal::BadName);
        return false;
    }
    s.name = *wide;
    s.folderName = folderOf(*wide);
    s.folder = openFolder(s.folderName, FILE_SHARE_READ | FILE_SHARE_WRITE);
    error_ = s.folder == INVALID_HANDLE_VALUE ? failed(FileCall::OpenFolder) : FileCause{};
    return !error_;
}

namespace {

// The identity of what name leads to, a reparse point at it not followed.
std::optional<FileIdentity> identityAt(const std::wstring& name) {
    HANDLE file = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    return known ? std::optional(identityOf(info)) : std::nullopt;
}

} // namespace

bool FolderEntry::removeIf(const FileIdentity& expected) {
    const State& s = *state_;
    if (s.folder == INVALID_HANDLE_VALUE) {
        error_ = FileCause::system(FileCall::Remove, ERROR_INVALID_HANDLE);
        return false;
    }
    passRemovalGate();
    HANDLE file = CreateFileW(s.name.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                              OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = failed(FileCall::Remove);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    BY_HANDLE_FILE_INFORMATION held{};
    const auto named = identityAt(s.folderName);
    if (!GetFileInformationByHandle(file, &info) || identityOf(info) != expected ||
        !GetFileInformationByHandle(s.folder, &held) || named != identityOf(held)) {
        error_ = FileCause::refused(FileCall::Remove, FileRefusal::Replaced);
    } else {
        error_ = deleteThrough(file) ? FileCause{} : failed(FileCall::Remove);
    }
    CloseHandle(file);
    return !error_;
}

bool StandardOutput::writeAll(const uint8_t* data, size_t size) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == INVALID_HANDLE_VALUE || out == nullptr) {
        const DWORD why = GetLastError();
        error_ = FileCause::system(FileCall::Write, why == 0 ? DWORD(ERROR_WRITE_FAULT) : why);
        return false;
    }
    return writeFully(out, data, size, error_);
}

bool sameFile(const ByteString& a, const ByteString& b) {
    if (a == b) {
        return true;
    }
    const auto idA = fileIdOf(a);
    return idA && idA == fileIdOf(b);
}

std::optional<FileId> fileIdOf(const ByteString& name) {
    const auto wide = systemName(name);
    if (!wide) {
        return std::nullopt;
    }
    HANDLE h = CreateFileW(wide->c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!ok) {
        return std::nullopt;
    }
    return FileId{info.dwVolumeSerialNumber,
                  (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

FileKind kindOf(const ByteString& name) {
    const auto wide = systemName(name);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!wide || !GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &data)) {
        // Pipes and devices in the \\.\ form have no attributes.
        return wide && wide->starts_with(L"\\\\.\\") ? FileKind::Stream : FileKind::Missing;
    }
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder
                                                              : FileKind::Regular;
}

std::optional<uint64_t> sizeOf(const ByteString& name) {
    const auto wide = systemName(name);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!wide || !GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

bool removeFile(const ByteString& name, FileCause& error) {
    const auto wide = systemName(name);
    if (!wide) {
        error = FileCause::system(FileCall::Remove, ERROR_INVALID_NAME);
        return false;
    }
    if (!DeleteFileW(wide->c_str())) {
        error = failed(FileCall::Remove);
        return false;
    }
    return true;
}

bool writeNewPrivateFile(const ByteString& name, std::string_view bytes, FileFailure& failure) {
    failure = {FileFailure::Output, {}};
    const auto wide = systemName(name);
    if (!wide) {
        failure.cause = FileCause::system(FileCall::Create, ERROR_INVALID_NAME);
        return false;
    }
    const OwnerOnlySecurity security;
    if (!security.attributes()) {
        failure.cause = FileCause::system(FileCall::Create, security.error());
        return false;
    }
    // No other handle may be opened to it, so nothing can move it away
    // before a failed write has it deleted through this one.
    HANDLE file = CreateFileW(wide->c_str(), GENERIC_WRITE | DELETE, 0,
                              static_cast<SECURITY_ATTRIBUTES*>(security.attributes()), CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        failure.cause = failed(FileCall::Create);
        return false;
    }
    DWORD put = 0;
    const bool written = bytes.size() <= MAXDWORD &&
                         WriteFile(file, bytes.data(), DWORD(bytes.size()), &put, nullptr) &&
                         put == bytes.size();
    const bool ok = written && FlushFileBuffers(file);
    if (!ok) {
        failure.cause = failed(written ? FileCall::Sync : FileCall::Write);
        deleteThrough(file);
    }
    if (!CloseHandle(file) && ok) {
        failure.cause = failed(FileCall::Close);
        DeleteFileW(wide->c_str());
        return false;
    }
    return ok;
}

std::optional<std::wstring> toWide(std::string_view utf8) {
    if (utf8.find('\0') != std::string_view::npos || !isValidUtf8(utf8)) {
        return std::nullopt;
    }
    const std::u16string wide = utf16FromUtf8(utf8);
    return std::wstring(wide.begin(), wide.end());
}

std::string fromWide(std::wstring_view wide) {
    return utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}
