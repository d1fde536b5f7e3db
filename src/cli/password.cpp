#include "password.h"

#include "exit_codes.h"
#include "md5.h"
#include "report.h"
#include "terminal.h"
#include "windows1250.h"

#include <cstdint>
#include <cstdio>

namespace {

// Reads up to the first LF only: the rest of the input is none of ours.
std::optional<std::string> readFirstLine(std::FILE* file) {
    std::string line;
    int c = 0;
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
        line += static_cast<char>(c);
    }
    if (std::ferror(file)) {
        return std::nullopt;
    }
    if (c == '\n') {
        line += '\n';
    }
    return firstLine(line);
}

std::optional<std::string> passwordFromFile(const std::string& path, int& exitCode) {
    const bool fromStdin = path == "-";
    std::FILE* file = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
    std::optional<std::string> line = file ? readFirstLine(file) : std::nullopt;
    if (file && !fromStdin) {
        std::fclose(file);
    }
    if (!line) {
        reportError(path, msg::kCannotOpen);
        exitCode = exitCannotOpen;
    }
    return line;
}

std::optional<std::string> passwordFromTerminal(bool confirm, int& exitCode) {
    if (!stdinIsTerminal()) {
        reportError({}, msg::kNoTerminal);
        exitCode = exitUsage;
        return std::nullopt;
    }
    auto password = readHiddenLine("Heslo: ");
    auto again = password && confirm ? readHiddenLine("Potvrzení hesla: ") : password;
    if (!password || !again) {
        reportError({}, msg::kNoPassword);
        exitCode = exitUsage;
        return std::nullopt;
    }
    if (*password != *again) {
        reportError({}, msg::kMismatch);
        exitCode = exitUsage;
        return std::nullopt;
    }
    return password;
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
    uint8_t digest[16];
    md5(reinterpret_cast<const uint8_t*>(bytes->data()), static_cast<int32_t>(bytes->size()),
        digest);
    return ByteString(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string agePassphraseOf(const std::string& password) {
    if (isValidUtf8(password)) {
        return password;
    }
#ifdef _WIN32
    return displayName(password);
#else
    return fromWindows1250(password);
#endif
}

SecretResult obtainSecret(const std::string& passwordFile, bool confirm) {
    SecretResult result;
    const auto password = passwordFile.empty() ? passwordFromTerminal(confirm, result.exitCode)
                                               : passwordFromFile(passwordFile, result.exitCode);
    if (password) {
        result.secret = Secret{keyFromPassword(*password), agePassphraseOf(*password)};
    }
    return result;
}
