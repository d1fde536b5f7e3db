/*
 * Makes a file name absolute, with one body for Windows and one for other systems, picked at
 * compile time. Windows leaves the work to GetFullPathNameW; elsewhere a relative name is joined
 * to getcwd's folder, split at its slashes and rebuilt from the parts that remain. A step that
 * fails gives name back unchanged, so callers get no separate sign of failure.
 */
#include "cli/names.h"

#include <algorithm>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include "engine/os_file.h"

#include <windows.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

#ifdef _WIN32

// The system's own rule: the drive's current folder for "C:x", the
// current drive for "\x", "." and ".." resolved, "/" taken for "\".
std::string absoluteName(const std::string& name) {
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
        // On success the size leaves out the closing null, so it is below the buffer's; otherwise
        // it is the size needed, null included, for the second attempt.
        if (size < full.size()) {
            full.resize(size);
            return fromWide(full);
        }
        full.assign(size, L'\0');
    }
    return name;
}

#else

namespace {

std::string currentFolder() {
    std::string folder(256, '\0');
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    return folder;
}

} // namespace

std::string absoluteName(const std::string& name) {
    if (name.empty()) {
        return name;
    }
    std::string path = name;
    if (name[0] != '/') {
        const std::string folder = currentFolder();
        if (folder.empty() || folder[0] != '/') {
            return name;
        }
        path = folder + "/" + name;
    }
    // Views into path, which must stay unchanged until absolute is built.
    std::vector<std::string_view> parts;
    bool endsInFolder = false; // "x/", "x/." and "x/.." name a folder
    // The <= lets a closing slash yield one last empty part: "/a/../b/" keeps only "b" and comes
    // out as "/b/".
    for (size_t at = 0; at <= path.size();) {
        const size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view part(path.data() + at, slash - at);
        endsInFolder = part.empty() || part == "." || part == "..";
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    std::string absolute;
    for (const std::string_view part : parts) {
        absolute.append("/").append(part);
    }
    if (absolute.empty() || endsInFolder) {
        absolute += '/';
    }
    return absolute;
}

#endif
