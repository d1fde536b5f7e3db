#include "cli/commands.h"

#include "cli/age_runs.h"
#include "cli/causes.h"
#include "cli/exit_codes.h"
#include "cli/names.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "cli/terminal.h"
#include "czech/status_texts.h"
#include "engine/decrypt.h"
#include "engine/encrypt.h"
#include "engine/kry_format.h"
#include "engine/os_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <system_error>

namespace {

// One file of the run: the name as given (for the messages) and the two
// names the engine works with, absolute or "-".
struct Job {
    std::string given;
    std::string input;
    std::string output;
};

bool isStandard(const std::string& name) {
    return name == kStandardStream;
}

uint64_t inputSize(const std::string& name) {
    return isStandard(name) ? 0 : sizeOf(name).value_or(0);
}

std::string outputFor(Command command, const RunOptions& options, const std::string& input) {
    if (!options.output.empty()) {
        return isStandard(options.output) ? options.output : absoluteName(options.output);
    }
    if (isStandard(input)) {
        return kStandardStream;
    }
    switch (command) {
    case Command::Encrypt:
        return options.format == Format::Age ? age::ageFileName(input) : encryptedFileName(input);
    case Command::Decrypt:
        return decryptedFileName(input);
    case Command::Upgrade:
        return upgradedFileName(input);
    }
    return {};
}

// The exit status is zuno-cli's; the message is the status table's.
Outcome encryptOutcome(uint8_t status, const FileFailure& failure) {
    const std::string_view message = statusLine(czech::encryptStatusText(status, failure));
    switch (status) {
    case EncryptOk:
        return {exitOk, {}, {}, true};
    case EncryptWriteFailed:
        return {exitWriteFailed, message, failure};
    case EncryptNotText:
        return {exitRefused, message};
    default:
        return {exitCannotOpen, message, failure};
    }
}

Outcome decryptOutcome(uint8_t status, const FileFailure& failure) {
    const std::string_view message = statusLine(czech::decryptStatusText(status, failure));
    switch (status) {
    case DecryptOk:
        return {exitOk, {}, {}, true};
    case DecryptWrongKey:
        return {exitWrongPassword, message};
    case DecryptIncomplete:
        return {exitIncomplete, message, {}, true};
    case DecryptWriteFailed:
        return {exitWriteFailed, message, failure};
    default:
        return {exitCannotOpen, message, failure};
    }
}

// Between two named files, through the engines the windowed program runs.
Outcome betweenFiles(Command command, const RunOptions& options, const Secret& secret,
                     const Job& job, const EngineProgress& progress) {
    if (command == Command::Encrypt && options.format == Format::Age) {
        const age::CAgeEncrypt run(secret.agePassphrase, job.input, job.output, options.age,
                                   progress);
        return ageOutcome(run.status, run.failure);
    }
    if (command == Command::Encrypt) {
        const CEncrypt run(*secret.kryKey, job.input, job.output, progress);
        return encryptOutcome(run.status, run.failure);
    }
    // The format is told by the file's first bytes, not by its name.
    if (age::isAgeFile(job.input)) {
        const age::CAgeDecrypt run(secret.agePassphrase, job.input, job.output, progress);
        return ageOutcome(run.status, run.failure);
    }
    // A password Windows-1250 cannot hold opens no .kry; it may open age files.
    if (!secret.kryKey) {
        return {exitUsage, msg::kBadCharacters};
    }
    const CDecrypt run(*secret.kryKey, job.input, job.output, progress);
    return decryptOutcome(run.status, run.failure);
}

// The engine's work from an open input into a sink.
Outcome transform(Command command, const RunOptions& options, const Secret& secret,
                  InputFile& input, ByteSink& sink, const EngineProgress& progress,
                  uint8_t digest[32]) {
    switch (command) {
    case Command::Encrypt:
        if (options.format == Format::Age) {
            return ageOutcome(
                age::encryptAge(secret.agePassphrase, input, sink, options.age, progress), {});
        }
        return encryptOutcome(encryptKry(*secret.kryKey, input, sink, progress), {});
    case Command::Decrypt:
        if (age::startsLikeAge(input)) {
            ProgressTicker ticker(progress);
            const auto status = age::decryptAge(input, secret.agePassphrase, sink, [&] {
                ticker.tick(input.bytesRead(), input.size());
            });
            ticker.finish(input.bytesRead(), input.size());
            return ageOutcome(status, {});
        }
        if (!secret.kryKey) {
            return {exitUsage, msg::kBadCharacters};
        }
        return decryptOutcome(decryptKry(*secret.kryKey, input, sink, progress), {});
    case Command::Upgrade:
        return upgradeInto(secret, input, sink, progress, digest);
    }
    return {};
}

// Any run with standard input or output at one end, and every upgrade:
// the input and the sink opened here, the engine's work between them.
Outcome streamed(Command command, const RunOptions& options, const Secret& secret, const Job& job,
                 const EngineProgress& progress) {
    InputFile input;
    const bool fromStdin = isStandard(job.input);
    if (!(fromStdin ? input.openStandardInput() : input.open(job.input))) {
        return {exitCannotOpen, msg::kCannotOpen, {FileFailure::Input, input.error()}};
    }
    const bool toFile = !isStandard(job.output);
    if (toFile && !fromStdin && sameFile(job.output, job.input)) {
        return {exitCannotOpen, msg::kCannotCreate, {FileFailure::OutputIsInput, 0}};
    }
    AtomicOutput file;
    StandardOutput standardOutput;
    if (toFile && !file.open(job.output, &input)) {
        return {exitCannotOpen, msg::kCannotCreate, {FileFailure::Output, file.error()}};
    }
    ByteSink& sink = toFile ? static_cast<ByteSink&>(file) : standardOutput;
    const auto sinkError = [&] { return toFile ? file.error() : standardOutput.error(); };

    uint8_t digest[32] = {};
    Outcome outcome = transform(command, options, secret, input, sink, progress, digest);
    const bool keep = outcome.exitCode == exitOk || outcome.exitCode == exitIncomplete;
    if (keep && toFile && !file.commit()) {
        outcome = {exitWriteFailed, msg::kWriteFailed};
    }
    if (!outcome.failure && outcome.exitCode == exitWriteFailed) {
        outcome.failure = {FileFailure::Output, sinkError()};
    } else if (!outcome.failure && outcome.message == msg::kCannotOpen) {
        outcome.failure = {FileFailure::Input, input.error()};
    }
    // Standard output has taken whatever came, whole or not.
    outcome.wrote = !toFile || (keep && outcome.exitCode != exitWriteFailed);

    if (command == Command::Upgrade && options.remove && outcome.exitCode == exitOk) {
        if (!readsBackAs(secret, job.output, digest)) {
            return {exitDamaged, msg::kNotVerified, {}, true};
        }
        if (int error = 0; !removeFile(job.input, error)) {
            return {exitCannotOpen, msg::kCannotRemove, {}, true};
        }
    }
    return outcome;
}

// A pipe, a FIFO or a device: its first bytes can be read only once.
bool isStream(const std::string& name) {
    return kindOf(name) == FileKind::Stream;
}

Outcome runOne(Command command, const RunOptions& options, const Secret& secret, const Job& job,
               const EngineProgress& progress) {
    if (command == Command::Upgrade && !secret.kryKey) {
        return {exitUsage, msg::kBadCharacters};
    }
    // Decryption tells the format by the first bytes, which a stream gives
    // only to the one run that reads them.
    if (command == Command::Upgrade || isStandard(job.input) || isStandard(job.output) ||
        (command == Command::Decrypt && isStream(job.input))) {
        return streamed(command, options, secret, job, progress);
    }
    return betweenFiles(command, options, secret, job, progress);
}

std::string outputShown(const std::string& output) {
    return isStandard(output) ? std::string("standardní výstup") : displayName(output);
}

// What follows the message: the reason, and for the output its name.
std::string detailOf(const Outcome& outcome, const std::string& output) {
    const std::string cause = causeOf(outcome.failure);
    if (outcome.failure.which == FileFailure::Input || cause.empty()) {
        return cause;
    }
    return outputShown(output) + ": " + cause;
}

bool writtenBefore(const std::vector<std::string>& written, const std::string& output) {
    return std::any_of(written.begin(), written.end(), [&](const std::string& earlier) {
        return earlier == output ||
               (!isStandard(earlier) && !isStandard(output) && sameFile(earlier, output));
    });
}

// A progress line only where someone watches it draw.
bool showsProgress(const RunOptions& options) {
    const char* term = std::getenv("TERM");
    return !options.quiet && stderrIsTerminal() &&
           !(term != nullptr && std::string_view(term) == "dumb");
}

} // namespace

int runCommand(Command command, const RunOptions& options, const Secret& secret,
               const std::vector<std::string>& files) {
    std::vector<Job> jobs;
    std::vector<uint64_t> sizes;
    uint64_t total = 0;
    for (const auto& file : files) {
        Job job{file, isStandard(file) ? file : absoluteName(file), {}};
        job.output = outputFor(command, options, job.input);
        jobs.push_back(job);
        sizes.push_back(inputSize(job.input));
        total += sizes.back();
    }
    Progress progress(total, showsProgress(options));
    std::vector<std::string> written;
    uint64_t done = 0;
    int result = exitOk;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        const std::string note =
            jobs.size() > 1 ? "soubor " + std::to_string(i + 1) + "/" + std::to_string(jobs.size())
                            : "";
        // A file that grew since it was measured must not run past its share.
        const auto onRead = [&, before = done, share = sizes[i]](uint64_t read, uint64_t) {
            progress.update(before + std::min(read, share), note);
        };
        // Two inputs that lead to one output name: the second must not
        // replace what the first has just written.
        const bool again = writtenBefore(written, job.output);
        const Outcome outcome = again ? Outcome{exitCannotOpen, msg::kWrittenBefore}
                                      : runOne(command, options, secret, job, onRead);
        done += sizes[i];
        if (outcome.wrote) {
            written.push_back(job.output);
        }
        if (outcome.exitCode != exitOk) {
            progress.finish();
            reportError(job.given, outcome.message,
                        again ? outputShown(job.output) : detailOf(outcome, job.output));
            if (result == exitOk) {
                result = outcome.exitCode;
            }
        }
        progress.update(done, note);
    }
    progress.finish();
    return result;
}
