#include "cli/password.h"

#include "cli/causes.h"
#include "cli/exit_codes.h"
#include "cli/report.h"
#include "cli/terminal.h"
#include "codec/windows1250.h"
#include "engine/os_file.h"
#include "engine/password_digest.h"

#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Reads up to the first LF only, a byte at a time: the rest of the input is
// none of ours, and a line past the limit is not read to its end.
std::optional<std::string> readFirstLine(InputFile& file, bool& tooLong) {
    std::string line;
    bool bomChecked = false;
    bool ended = false;
    uint8_t c = 0;
    for (;;) {
        const ptrdiff_t got = file.readSome(&c, 1);
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        if (c == '\n') {
            ended = true;
            break;
        }
        line += static_cast<char>(c);
        if (!bomChecked && line.size() == kBom.size()) {
            bomChecked = true;
            if (line == kBom) {
                line.clear();
            }
        }
        if (line.size() > kMaxPasswordBytes + 1) { // a CR may follow the longest
            break;
        }
    }
    if (ended) {
        line += '\n';
    }
    line = firstLine(line);
    tooLong = line.size() > kMaxPasswordBytes;
    return line;
}

std::optional<std::string> passwordFromFile(const std::string& path, int& exitCode) {
    InputFile file;
    const bool opened = path == "-" ? file.openStandardInput() : file.open(path);
    bool tooLong = false;
    std::optional<std::string> line = opened ? readFirstLine(file, tooLong) : std::nullopt;
    if (!line) {
        reportError(path, msg::kCannotOpen, causeOf({FileFailure::Input, file.error()}));
        exitCode = exitCannotOpen;
    } else if (tooLong) {
        reportError({}, msg::kPasswordTooLong);
        exitCode = exitUsage;
        line.reset();
    } else if (!isValidUtf8(*line) && !isWindows1250(*line)) {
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
        reportError({}, msg::kPasswordTooLong);
        break;
    case HiddenLine::Ended:
        reportError({}, msg::kNoPassword);
        break;
    }
    exitCode = exitUsage;
    return false;
}

std::optional<std::string> passwordFromTerminal(PasswordUse use, const std::string& prompt,
                                                int& exitCode) {
    const HiddenLine password = readHiddenLine(prompt.c_str(), kMaxPasswordBytes);
    if (!usable(password, exitCode)) {
        return std::nullopt;
    }
    // Refused before it is typed again.
    if (use != PasswordUse::Decrypt && password.text.empty()) {
        return password.text;
    }
    if (use == PasswordUse::Encrypt) {
        const HiddenLine again = readHiddenLine("Potvrzení hesla: ", kMaxPasswordBytes);
        if (!usable(again, exitCode)) {
            return std::nullopt;
        }
        if (password.text != again.text) {
            reportError({}, msg::kMismatch);
            exitCode = exitUsage;
            return std::nullopt;
        }
    }
    return password.text;
}

} // namespace

std::string firstLine(const std::string& text) {
    const size_t end = text.find('\n');
    if (end == std::string::npos) {
        return text;
    }
    const size_t cut = end > 0 && text[end - 1] == '\r' ? end - 1 : end;
    return text.substr(0, cut);
}

std::optional<ByteString> keyFromPassword(const std::string& password) {
    const auto bytes = toWindows1250(password);
    if (!bytes) {
        return std::nullopt;
    }
    return passwordDigest(*bytes);
}

std::string agePassphraseOf(const std::string& password) {
    if (isValidUtf8(password)) {
        return password;
    }
    return fromWindows1250(password);
}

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
        result.secret = Secret{keyFromPassword(*password), agePassphraseOf(*password)};
    }
    return result;
}
