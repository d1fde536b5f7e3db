#include "cli/password.h"

#include "cli/exit_codes.h"
#include "cli/report.h"
#include "cli/terminal.h"
#include "codec/windows1250.h"
#include "czech/cause_texts.h"
#include "files/os_file.h"
#include "kry/password_digest.h"

#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Reads up to the first LF only, a byte at a time: the rest of the input is
// none of ours, and a line past the limit is not read to its end.
std::optional<SecretBytes> readFirstLine(InputFile& file, bool& tooLong) {
    SecretBytes line;
    line.reserve(kMaxPasswordBytes + 2); // one buffer for the whole line
    bool bomChecked = false;
    bool ended = false;
    uint8_t c = 0;
    for (;;) {
        const ptrdiff_t got = file.readSome(&c, 1);
        if (got < 0) {
            return std::nullopt;
        }
        ended = got > 0 && c == '\n';
        if (got == 0 || ended) {
            break;
        }
        line.push_back(static_cast<char>(c));
        if (!bomChecked && line.size() == kBom.size()) {
            bomChecked = true;
            if (line.view() == kBom) {
                line.resize(0);
            }
        }
        if (line.size() > kMaxPasswordBytes + 1) { // a CR may follow the longest
            break;
        }
    }
    wipeBytes(&c, 1);
    // CR LF ends the line too; a CR with no LF after it is the password's own.
    if (ended && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    tooLong = line.size() > kMaxPasswordBytes;
    return line;
}

std::optional<SecretBytes> passwordFromFile(const std::string& path, int& exitCode) {
    InputFile file;
    const bool opened = path == "-" ? file.openStandardInput() : file.open(path);
    bool tooLong = false;
    std::optional<SecretBytes> line = opened ? readFirstLine(file, tooLong) : std::nullopt;
    if (!line) {
        reportError(path, msg::kCannotOpen, czech::causeOf({FileFailure::Input, file.error()}));
        exitCode = exitCannotOpen;
    } else if (tooLong) {
        reportError({}, msg::kPasswordTooLong);
        exitCode = exitUsage;
        line.reset();
    } else if (!isValidUtf8(line->view()) && !isWindows1250(line->view())) {
        // Bytes Windows-1250 has no letter for would all read as U+FFFD,
        // and such passwords would open each other's age files.
        reportError({}, msg::kPasswordNotUtf8);
        exitCode = exitUsage;
        line.reset();
    }
    return line;
}

// False with exitCode set when the line cannot be a password.
bool usable(const HiddenLine& line, int& exitCode) {
    switch (line.result) {
    case HiddenLine::Ok:
        return true;
    case HiddenLine::NoTerminal:
        reportError({}, msg::kNoTerminal);
        break;
    case HiddenLine::TooLong:
        reportError({}, msg::kTypedPasswordTooLong);
        break;
    case HiddenLine::Ended:
        reportError({}, msg::kNoPassword);
        break;
    }
    exitCode = exitUsage;
    return false;
}

std::optional<SecretBytes> passwordFromTerminal(PasswordUse use, const std::string& prompt,
                                                int& exitCode) {
    const HiddenLine password = readHiddenLine(prompt.c_str(), kMaxTypedPasswordBytes);
    if (!usable(password, exitCode)) {
        return std::nullopt;
    }
    // Refused before it is typed again.
    if (use != PasswordUse::Decrypt && password.text.empty()) {
        return password.text;
    }
    if (use == PasswordUse::Encrypt) {
        const HiddenLine again = readHiddenLine(msg::kConfirmPrompt, kMaxTypedPasswordBytes);
        if (!usable(again, exitCode)) {
            return std::nullopt;
        }
        if (!(password.text == again.text)) {
            reportError({}, msg::kMismatch);
            exitCode = exitUsage;
            return std::nullopt;
        }
    }
    return password.text;
}

} // namespace

SecretResult obtainSecret(const std::string& passwordFile, PasswordUse use,
                          const std::string& prompt) {
    SecretResult result;
    const auto password = passwordFile.empty() ? passwordFromTerminal(use, prompt, result.exitCode)
                                               : passwordFromFile(passwordFile, result.exitCode);
    if (password && password->empty() && use != PasswordUse::Decrypt) {
        reportError({}, msg::kEmptyPassword);
        result.exitCode = exitUsage;
        return result;
    }
    if (password) {
        result.secret = secretOf(password->view());
    }
    return result;
}
