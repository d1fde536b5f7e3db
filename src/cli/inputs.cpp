/*
 * Sifts a run's input names by trying to open each one, reports those that fail and keeps the rest
 * in their order.
 */
#include "cli/inputs.h"

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/report.h"
#include "czech/cause_texts.h"
#include "files/absolute_name.h"
#include "files/os_file.h"

#include <utility>

namespace {

// True when the file opens, or is one that must not be opened twice.
bool opens(const std::string& file) {
    if (file == kStandardStream) {
        return true;
    }
    const std::string name = absoluteName(file);
    if (kindOf(name) == FileKind::Stream) {
        return true;
    }
    InputFile input;
    if (input.open(name)) {
        return true;
    }
    reportError(file, msg::kCannotOpen,
                czech::causeOf({FileFailure::Input, input.error(), input.linkOwner()}));
    return false;
}

} // namespace

int keepOpenableInputs(std::vector<std::string>& files) {
    std::vector<std::string> kept;
    for (std::string& file : files) {
        if (opens(file)) {
            kept.push_back(std::move(file));
        }
    }
    // Counted before files is replaced, as afterwards both sizes would describe the kept names.
    // The moved-from strings still count, since moving a string leaves its element in the vector.
    const bool allKept = kept.size() == files.size();
    files = std::move(kept);
    return allKept ? exitOk : exitCannotOpen;
}
