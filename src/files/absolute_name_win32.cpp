#include "files/absolute_name.h"

#include "files/os_file_win32.h"

#include <windows.h>

#include <string>

namespace {

// "C:\", "\\server\share\" and "\\?\C:\" end in the separator they need.
bool isRoot(const std::wstring& full) {
    if (full.size() == 3 && full[1] == L':') {
        return true;
    }
    if (!full.starts_with(L"\\\\")) {
        return false;
    }
    const bool verbatim = full.starts_with(L"\\\\?\\");
    size_t separators = 0;
    for (size_t i = verbatim ? 4 : 2; i < full.size(); ++i) {
        separators += full[i] == L'\\';
    }
    // Verbatim "\\?\C:\" has one; a share "\\server\share\" has two.
    return separators <= (verbatim && full.size() > 5 && full[5] == L':' ? 1u : 2u);
}

} // namespace

ByteString absoluteName(const ByteString& name) {
    const auto wide = toWide(name);
    if (name.empty() || !wide) {
        return name;
    }
    std::wstring full(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD size =
            GetFullPathNameW(wide->c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (size == 0) {
            return name;
        }
        if (size < full.size()) {
            full.resize(size);
            while (full.size() > 1 && full.back() == L'\\' && !isRoot(full)) {
                full.pop_back();
            }
            return fromWide(full);
        }
        full.assign(size, L'\0');
    }
    return name;
}
