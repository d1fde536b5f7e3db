// The Windows side of the output's checks: reparse points at the name.
#include "files/output_target_win32.h"

#include <vector>
#include <windows.h>

#include <aclapi.h>

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The user's own: owned by the token's user or by its default owner (for
// an administrator, often the Administrators group).
bool isUsersSid(PSID sid) {
    // The token query can fail, and then nothing counts as the user's own, so the caller refuses
    // the link or file.
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    bool mine = false;
    for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
        DWORD size = 0;
        // Called without a buffer, this only reports the size needed and is expected to fail;
        // size, not the return value, tells whether it worked.
        GetTokenInformation(token, kind, nullptr, 0, &size);
        std::vector<BYTE> info(size);
        if (size == 0 || !GetTokenInformation(token, kind, info.data(), size, &size)) {
            continue;
        }
        const PSID own = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid
                                           : reinterpret_cast<TOKEN_OWNER*>(info.data())->Owner;
        // One match is enough, and a kind that could not be read is passed over. own points into
        // info, so the comparison has to happen within this round.
        mine = mine || EqualSid(own, sid);
    }
    CloseHandle(token);
    return mine;
}

bool ownedByUser(HANDLE file) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    // owner points into descriptor, so it must be compared before LocalFree releases the memory.
    const bool mine = owner != nullptr && isUsersSid(owner);
    LocalFree(descriptor);
    return mine;
}

// READ_CONTROL is enough to read the owner, and backup semantics let a folder be opened, as a
// junction needs. flags chooses between the link itself and what it leads to.
HANDLE openForOwner(const std::wstring& name, DWORD flags) {
    return CreateFileW(name.c_str(), READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

std::optional<std::wstring> finalName(HANDLE file) {
    std::wstring name(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD size = GetFinalPathNameByHandleW(file, name.data(), DWORD(name.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0) {
            return std::nullopt;
        }
        // On success the size leaves out the closing zero; for a short buffer it is the size
        // needed, zero included. A name of 300 characters gives 301 against 260, the buffer grows
        // to 302, and the second call returns 300.
        if (size < name.size()) {
            name.resize(size);
            return name;
        }
        name.resize(size + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::wstring> landingOf(const std::wstring& name, FileCause& error) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // A name that is not there, or whose attributes cannot be read, is returned unchanged with
    // error untouched, just like a plain file.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return name;
    }
    const HANDLE link = openForOwner(name, FILE_FLAG_OPEN_REPARSE_POINT);
    if (link == INVALID_HANDLE_VALUE) {
        error = FileCause::system(FileCall::Open, GetLastError());
        return std::nullopt;
    }
    const bool ownLink = ownedByUser(link);
    CloseHandle(link);
    if (!ownLink) {
        error = FileCause::refused(FileCall::Open, FileRefusal::ForeignLink);
        return std::nullopt;
    }
    // A link to nothing would have the output made where another chose.
    const HANDLE file = openForOwner(name, 0);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD why = GetLastError();
        error = why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND
                    ? FileCause::refused(FileCall::Open, FileRefusal::LinkToForeign)
                    : FileCause::system(FileCall::Open, why);
        return std::nullopt;
    }
    // The owner and the final name come from one handle, so both describe the same file even if
    // the link is changed meanwhile.
    const bool ownFile = ownedByUser(file);
    const auto landing = finalName(file);
    // Saved before CloseHandle, which may overwrite it.
    const DWORD why = GetLastError();
    CloseHandle(file);
    if (!ownFile) {
        error = FileCause::refused(FileCall::Open, FileRefusal::LinkToForeign);
        return std::nullopt;
    }
    if (!landing) {
        error = FileCause::system(FileCall::Stat, why);
    }
    return landing;
}
