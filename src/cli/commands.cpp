#include "commands.h"

#include "decrypt.h"
#include "encrypt.h"
#include "exit_codes.h"
#include "progress.h"
#include "report.h"
#include "terminal.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

uint64_t sizeOf(const std::string& name) {
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(name), error);
    return error ? 0 : size;
}

std::string_view messageFor(int exitCode) {
    switch (exitCode) {
    case exitWrongPassword:
        return msg::kWrongPassword;
    case exitIncomplete:
        return msg::kIncomplete;
    case exitWriteFailed:
        return msg::kWriteFailed;
    case exitRefused:
        return msg::kNotText;
    default:
        return msg::kCannotOpen;
    }
}

int runOne(Command command, const ByteString& key, const std::string& file,
           const EngineProgress& progress) {
    if (command == Command::Encrypt) {
        const CEncrypt run(key, file, progress);
        return exitCodeOf(command, run.status);
    }
    const CDecrypt run(key, file, progress);
    return exitCodeOf(command, run.status);
}

} // namespace

int exitCodeOf(Command command, int status) {
    if (command == Command::Encrypt) {
        switch (status) {
        case EncryptOk:
            return exitOk;
        case EncryptWriteFailed:
            return exitWriteFailed;
        case EncryptNotText:
            return exitRefused;
        default:
            return exitCannotOpen;
        }
    }
    switch (status) {
    case DecryptOk:
        return exitOk;
    case DecryptWrongKey:
        return exitWrongPassword;
    case DecryptIncomplete:
        return exitIncomplete;
    case DecryptWriteFailed:
        return exitWriteFailed;
    default:
        return exitCannotOpen;
    }
}

int runCommand(Command command, const ByteString& key, const std::vector<std::string>& files) {
    std::vector<uint64_t> sizes;
    uint64_t total = 0;
    for (const auto& file : files) {
        sizes.push_back(sizeOf(file));
        total += sizes.back();
    }
    Progress progress(total, stderrIsTerminal());
    uint64_t done = 0;
    int result = exitOk;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string note = files.size() > 1 ? "soubor " + std::to_string(i + 1) + "/" +
                                                        std::to_string(files.size())
                                                  : "";
        // A file that grew since it was measured must not run past its share.
        const auto onRead = [&, before = done, share = sizes[i]](uint64_t read, uint64_t) {
            progress.update(before + std::min(read, share), note);
        };
        const int code = runOne(command, key, files[i], onRead);
        done += sizes[i];
        if (code != exitOk) {
            progress.finish();
            reportError(files[i], messageFor(code));
            if (result == exitOk) {
                result = code;
            }
        }
        progress.update(done, note);
    }
    progress.finish();
    return result;
}
