#include "cli/keygen.h"

#include "age/key_files.h"
#include "age/pq_keys.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/key_sources.h"
#include "cli/report.h"
#include "crypto/secret_bytes.h"
#include "czech/cause_texts.h"
#include "files/os_file.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace {

struct KeygenArguments {
    bool publicKeys = false; // -y
    bool x25519 = false;     // --x25519: a classic key instead of a post-quantum one
    std::string output;      // -o; empty or "-" for standard output
    std::string passwordFile;
    std::vector<std::string> files;
};

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The local time as RFC 3339 gives it, "Z" for UTC, as age-keygen writes it.
std::string rfc3339Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    const long long asUtc =
        daysFromCivil(local.tm_year + 1900LL, unsigned(local.tm_mon + 1), unsigned(local.tm_mday)) *
            86400 +
        local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    const long long offset = (asUtc - static_cast<long long>(now)) / 60;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string stamp = text;
    if (offset == 0) {
        return stamp + "Z";
    }
    const long long minutes = offset < 0 ? -offset : offset;
    std::snprintf(text, sizeof text, "%c%02lld:%02lld", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return stamp + text;
}

bool usage(std::string_view subject, std::string_view message, int& exitCode) {
    reportError(subject, message);
    exitCode = exitUsage;
    return false;
}

bool parse(const std::vector<Argument>& argv, KeygenArguments& args, int& exitCode) {
    bool optionsEnded = false;
    for (size_t i = 1; i < argv.size(); ++i) {
        const std::string& arg = argv[i].text;
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            args.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-y") {
            args.publicKeys = true;
        } else if (arg == "--x25519") {
            args.x25519 = true;
        } else if (arg == "-o" || arg == "--output" || arg == "--password-file") {
            if (i + 1 == argv.size() || argv[i + 1].text.empty()) {
                return usage(arg,
                             arg == "--password-file" ? msg::kNoPasswordFile : msg::kNoOutputName,
                             exitCode);
            }
            (arg == "--password-file" ? args.passwordFile : args.output) = argv[++i].text;
        } else if (arg.starts_with("-o") || arg.starts_with("--output=")) {
            args.output = arg.substr(arg[1] == 'o' ? 2 : 9);
        } else if (arg.starts_with("--password-file=")) {
            args.passwordFile = arg.substr(16);
        } else {
            return usage(arg, msg::kUnknownOption, exitCode);
        }
    }
    if (args.files.size() > (args.publicKeys ? 1u : 0u)) {
        return usage(args.files.back(), msg::kUnknownOption, exitCode);
    }
    // The password only opens an identity file that -y reads.
    if (!args.passwordFile.empty() && !args.publicKeys) {
        return usage("--password-file", msg::kUnknownOption, exitCode);
    }
    if (args.x25519 && args.publicKeys) {
        return usage("--x25519", msg::kUnknownOption, exitCode);
    }
    const bool readsStdin = args.files.empty() || args.files[0] == "-";
    if (args.publicKeys && readsStdin && args.passwordFile == "-") {
        return usage({}, msg::kStdinTwice, exitCode);
    }
    return true;
}

// To standard output, or into a new file only its owner can read.
int writeOut(const std::string& output, const std::string& text) {
    if (output.empty() || output == "-") {
        StandardOutput out;
        if (!out.writeAll(reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
            reportError(msg::kStandardOutput, msg::kWriteFailed,
                        czech::causeOf({FileFailure::Output, out.error()}));
            return exitWriteFailed;
        }
        return exitOk;
    }
    if (FileFailure failure; !writeNewPrivateFile(output, text, failure)) {
        reportError(output, msg::kCannotCreate, czech::causeOf(failure));
        return exitCannotOpen;
    }
    return exitOk;
}

// The key file's text and the public key, for either kind.
template <typename Identity> std::string keyFile(std::string& recipient) {
    const Identity identity = Identity::generate();
    recipient = identity.recipient().text();
    return age::identityFileText(identity, rfc3339Now());
}

int generate(const KeygenArguments& args) {
    std::string recipient;
    std::string text =
        args.x25519 ? keyFile<age::X25519Identity>(recipient) : keyFile<age::PqIdentity>(recipient);
    const int exitCode = writeOut(args.output, text);
    wipeString(text);
    if (exitCode == exitOk) {
        const std::string line = "Public key: " + recipient + "\n";
        writeError(line);
    }
    return exitCode;
}

int publicKeys(const KeygenArguments& args) {
    const std::string input = args.files.empty() ? "-" : args.files[0];
    IdentityReader reader(args.passwordFile);
    age::Identities identities;
    int exitCode = exitOk;
    if (!reader.add(input, identities, exitCode)) {
        return exitCode;
    }
    std::string text;
    for (const auto& identity : identities) {
        text += identity->recipientText() + "\n";
    }
    return writeOut(args.output, text);
}

} // namespace

int runKeygen(const std::vector<Argument>& argv) {
    KeygenArguments args;
    int exitCode = exitOk;
    if (!parse(argv, args, exitCode)) {
        return exitCode;
    }
    return args.publicKeys ? publicKeys(args) : generate(args);
}
