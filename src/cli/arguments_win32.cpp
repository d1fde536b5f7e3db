/*
 * Takes the arguments from the wide command line and turns a wildcard pattern into file names. The
 * system's search proposes candidates, matches decides on them, and the survivors are sorted and
 * given back their folder. Both pattern and name go through upper first, because matches itself
 * compares characters exactly.
 */
#include "cli/arguments.h"

#include "files/os_file_win32.h"

#include <algorithm>
#include <windows.h>

// The MinGW runtime's own expansion of argv stays off: argv goes unused,
// and a name must not be expanded twice.
extern "C" {
int _dowildcard = 0;
}

namespace {

std::wstring upper(std::wstring_view text) {
    std::wstring out(text);
    // LCMapStringW treats a length of zero as an error, so empty text skips it.
    if (!out.empty()) {
        LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                     out.data(), static_cast<int>(out.size()));
    }
    return out;
}

// * and ? as the user means them; the system's own search also matches
// the short 8.3 names, so "*.txt" would find "zapis.txt1".
bool matches(std::wstring_view pattern, std::wstring_view name) {
    size_t p = 0;
    size_t n = 0;
    size_t starAt = std::wstring_view::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::wstring_view::npos) {
            // Let the last star take one more character and try again. "*AB" on "AAB": the star
            // first takes nothing, B fails on the second A, then the star takes one A and AB fits
            // the rest.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "A*" accepts "A".
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

std::vector<Argument> programArguments(int /*argc*/, char** /*argv*/) {
    return splitCommandLine(fromWide(GetCommandLineW()));
}

std::vector<std::string> expandWildcard(const std::string& pattern) {
    // The colon counts as a separator, so "C:*.txt" keeps "C:" as its folder.
    const size_t cut = pattern.find_last_of("\\/:");
    const std::string folder =
        cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
    const auto wide = toWide(pattern);
    if (folder.find_first_of("*?") != std::string::npos || !wide) {
        return {pattern};
    }
    // Without a separator npos + 1 wraps to 0 and the whole pattern is taken.
    const std::wstring last = upper(wide->substr(wide->find_last_of(L"\\/:") + 1));
    WIN32_FIND_DATAW found{};
    HANDLE search =
        FindFirstFileExW(wide->c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    std::vector<std::wstring> names;
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            matches(last, upper(found.cFileName))) {
            names.emplace_back(found.cFileName);
        }
    }
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
    }
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringOrdinal(a.data(), int(a.size()), b.data(), int(b.size()), TRUE) ==
               CSTR_LESS_THAN;
    });
    std::vector<std::string> files;
    for (const std::wstring& name : names) {
        // The folder goes back as it was typed, so a relative pattern gives relative names.
        files.push_back(folder + fromWide(name));
    }
    if (files.empty()) {
        files.push_back(pattern);
    }
    return files;
}
