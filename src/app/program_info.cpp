/*
 * Matches the first argument, exactly and with regard to case, against two options and returns the
 * text to print; an empty argument gives nothing.
 */
#include "app/program_info.h"

namespace {
const char* const kUsage = "Použití: zuno [SOUBOR]\n"
                           "Šifruje a dešifruje soubor heslem (formát age či starý .kry).\n"
                           "\n"
                           "  SOUBOR      soubor vybraný po spuštění, jako z dialogu\n"
                           "  --help      vypíše tuto nápovědu a skončí\n"
                           "  --version   vypíše verzi programu a skončí\n"
                           "\n"
                           "Z příkazové řádky šifruje a dešifruje zuno-cli.\n";
} // namespace

std::optional<std::string> programInfo(const std::string& firstArgument) {
    if (firstArgument == "--help") {
        return kUsage;
    }
    if (firstArgument == "--version") {
        // Adjacent literals are joined at compile time, so ZUNO_VERSION has to be a string
        // literal.
        return "zuno " ZUNO_VERSION "\n";
    }
    return std::nullopt;
}
