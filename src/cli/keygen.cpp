/*
 * Makes a new age key or, with -y, prints the public keys of existing identities. runKeygen lets
 * parse fill KeygenArguments and refuse options that do not go together, then calls generate or
 * publicKeys. Both send their result through writeOut, which picks standard output or a new
 * private file and gives the exit status. Private key text goes only through writeOut, while
 * generate shows the public key on standard error.
 */
#include "cli/keygen.h"

#include "age/key_files.h"
#include "age/new_key.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/key_sources.h"
#include "cli/report.h"
#include "crypto/secret_bytes.h"
#include "czech/cause_texts.h"
#include "files/os_file.h"

#include <string>

namespace {

struct KeygenArguments {
    bool publicKeys = false; // -y
    bool x25519 = false;     // --x25519: a classic key instead of a post-quantum one
    std::string output;      // -o; empty or "-" for standard output
    std::string passwordFile;
    std::vector<std::string> files;
};

bool usage(std::string_view subject, std::string_view message, int& exitCode) {
    reportError(subject, message);
    exitCode = exitUsage;
    return false;
}

// Walks the arguments after the verb, then checks the combinations, which depend on options that
// may stand in any order. False means the message has been told and exitCode set.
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
            // The second character tells the two forms apart: -okey.txt loses 2 characters and
            // --output=key.txt loses 9, both leaving key.txt.
            args.output = arg.substr(arg[1] == 'o' ? 2 : 9);
        } else if (arg.starts_with("--password-file=")) {
            // 16 is the length of --password-file= with its equals sign.
            args.passwordFile = arg.substr(16);
        } else {
            return usage(arg, msg::kUnknownOption, exitCode);
        }
    }
    // With -y one file may be named, otherwise none. The last name given is the one told as
    // unknown.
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
    // No file at all means standard input, as publicKeys also takes it, so the password file
    // cannot be "-" as well.
    const bool readsStdin = args.files.empty() || args.files[0] == "-";
    if (args.publicKeys && readsStdin && args.passwordFile == "-") {
        return usage({}, msg::kStdinTwice, exitCode);
    }
    return true;
}

// To standard output, or into a new file only its owner can read.
int writeOut(const std::string& output, std::string_view text) {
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

int generate(const KeygenArguments& args) {
    const age::NewKey key = age::generateKey(args.x25519);
    const int exitCode = writeOut(args.output, key.fileText.view());
    // The public key is announced only once the private key has been written, so nobody is given a
    // key whose identity was lost.
    if (exitCode == exitOk) {
        const std::string line = "Public key: " + key.recipient + "\n";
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
    // All lines are gathered before writeOut is called, so an input that fails to read creates no
    // output file.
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
