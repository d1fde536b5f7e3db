#include "files/absolute_name.h"

#include <cerrno>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

ByteString currentFolder() {
    ByteString folder(256, '\0');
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

ByteString absoluteName(const ByteString& name) {
    if (name.empty()) {
        return name;
    }
    ByteString path = name;
    if (name[0] != '/') {
        const ByteString folder = currentFolder();
        if (folder.empty() || folder[0] != '/') {
            return name;
        }
        path = folder + "/" + name;
    }
    std::vector<std::string_view> parts;
    for (size_t at = 0; at <= path.size();) {
        const size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view part(path.data() + at, slash - at);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    ByteString absolute;
    for (const std::string_view part : parts) {
        absolute.append("/").append(part);
    }
    return absolute.empty() ? ByteString("/") : absolute;
}
