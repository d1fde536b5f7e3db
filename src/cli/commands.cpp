#include "commands.h"

#include "age_runs.h"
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

Outcome encryptToKry(const Secret& secret, const std::string& file,
                     const EngineProgress& progress) {
    switch (CEncrypt(*secret.kryKey, file, progress).status) {
    case EncryptOk:
        return {};
    case EncryptWriteFailed:
        return {exitWriteFailed, msg::kWriteFailed};
    case EncryptNotText:
        return {exitRefused, msg::kNotText};
    default:
        return {exitCannotOpen, msg::kCannotOpen};
    }
}

Outcome decryptFromKry(const Secret& secret, const std::string& file,
                       const EngineProgress& progress) {
    // A password Windows-1250 cannot hold opens no .kry; it may open age files.
    if (!secret.kryKey) {
        return {exitUsage, msg::kBadCharacters};
    }
    switch (CDecrypt(*secret.kryKey, file, progress).status) {
    case DecryptOk:
        return {};
    case DecryptWrongKey:
        return {exitWrongPassword, msg::kWrongPassword};
    case DecryptIncomplete:
        return {exitIncomplete, msg::kIncomplete};
    case DecryptWriteFailed:
        return {exitWriteFailed, msg::kWriteFailed};
    default:
        return {exitCannotOpen, msg::kCannotOpen};
    }
}

Outcome runOne(Command command, const RunOptions& options, const Secret& secret,
               const std::string& file, const EngineProgress& progress) {
    switch (command) {
    case Command::Encrypt:
        return options.format == Format::Age ? encryptToAge(secret, options.age, file, progress)
                                             : encryptToKry(secret, file, progress);
    case Command::Decrypt:
        // The format is told by the file's first bytes, not by its name.
        return age::isAgeFile(file) ? decryptFromAge(secret, file, progress)
                                    : decryptFromKry(secret, file, progress);
    case Command::Upgrade:
        return upgradeToAge(secret, file, options.remove, progress);
    }
    return {};
}

} // namespace

int runCommand(Command command, const RunOptions& options, const Secret& secret,
               const std::vector<std::string>& files) {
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
        const Outcome outcome = runOne(command, options, secret, files[i], onRead);
        done += sizes[i];
        if (outcome.exitCode != exitOk) {
            progress.finish();
            reportError(files[i], outcome.message);
            if (result == exitOk) {
                result = outcome.exitCode;
            }
        }
        progress.update(done, note);
    }
    progress.finish();
    return result;
}
