/*
 * Reads window texts, the program's path and its arguments through wide calls and converts between
 * them and UTF-8. Characters pass one by one between std::wstring and std::u16string, which loses
 * nothing because wchar_t is 16 bits on Windows.
 */
#include "vcl/win32/win32_text.h"

#include "codec/utf16.h"
#include "codec/windows1250.h"

#include <shellapi.h>

namespace vcl::win32 {

std::wstring wideFromUtf8(const std::string& utf8) {
    const std::u16string wide = utf16FromUtf8(utf8);
    return std::wstring(wide.begin(), wide.end());
}

std::string utf8FromWide(const std::wstring& wide) {
    return utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

std::wstring wideFromModel(const String& text) {
    return wideFromUtf8(displayUtf8(text));
}

std::wstring windowTextWide(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One extra character leaves room for the terminating null. The count GetWindowTextW returns
    // then sets the real length, as the announced one may be larger.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

std::string windowTextUtf8(HWND window) {
    return utf8FromWide(windowTextWide(window));
}

String executablePath() {
    // The buffer grows until the whole path fits, a long one included.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A result equal to the buffer size means the path was cut, so the buffer doubles, 260 to
        // 520, and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            return utf8FromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

// The system's split of the wide command line: quotes and backslashes as
// the C runtime takes them.
std::vector<String> commandLineUtf8() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<String> arguments;
    // On failure words is null: the loop is skipped and LocalFree accepts it.
    for (int i = 0; words && i < count; ++i) {
        arguments.push_back(utf8FromWide(words[i]));
    }
    LocalFree(words);
    return arguments;
}

} // namespace vcl::win32
