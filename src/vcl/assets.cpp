/*
 * Holds the one registered set of icon and picture names for the process. Picture names are
 * lowered both when registered and when looked up, which makes the lookup ignore the case of A to
 * Z.
 */
#include "vcl/assets.h"

#include <algorithm>

namespace vcl {

namespace {
ProgramAssets& assets() {
    static ProgramAssets registered;
    return registered;
}

String lowerCase(String text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}
} // namespace

void setProgramAssets(ProgramAssets registered) {
    ProgramAssets lowered{std::move(registered.icon), {}};
    // Names that differ only in case fall together, and the later one in map order wins: "logo"
    // replaces "LOGO".
    for (auto& [name, resource] : registered.pictures) {
        lowered.pictures[lowerCase(name)] = resource;
    }
    assets() = std::move(lowered);
}

const ProgramAssets& programAssets() {
    return assets();
}

String pictureResource(const String& name) {
    const auto found = assets().pictures.find(lowerCase(name));
    return found == assets().pictures.end() ? String() : found->second;
}

} // namespace vcl
