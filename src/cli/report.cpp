#include "cli/report.h"

#include "cli/console.h"
#include "cli/terminal.h"

#include <string>

void reportError(std::string_view subject, std::string_view message, std::string_view detail) {
    std::string line = "zuno-cli: ";
    if (!subject.empty()) {
        line.append(displayName(subject)).append(": ");
    }
    line.append(message);
    if (!detail.empty()) {
        line.append(" (").append(detail).append(")");
    }
    line.append("\n");
    // One write per line, so lines of a failure never interleave.
    writeError(line);
}
