#include "cli/commands.h"

#include "cli/age_runs.h"
#include "cli/exit_codes.h"
#include "cli/outcome.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "cli/ssh_key_sources.h"
#include "cli/terminal.h"
#include "czech/cause_texts.h"
#include "files/absolute_name.h"
#include "files/file_run.h"
#include "files/os_file.h"
#include "job/job.h"
#include "kry/kry_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace {

// One file of the run: the name as given (for the messages) and the two
// names the engine works with, absolute or "-".
struct FileNames {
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
        return options.format == WrittenFormat::Age ? age::ageFileName(input)
                                                    : encryptedFileName(input);
    case Command::Decrypt:
        return decryptedFileName(input);
    case Command::Upgrade:
        return upgradedFileName(input);
    }
    return {};
}

Direction directionOf(Command command) {
    switch (command) {
    case Command::Encrypt:
        return Direction::Encrypt;
    case Command::Decrypt:
        return Direction::Decrypt;
    case Command::Upgrade:
        break;
    }
    return Direction::Upgrade;
}

// The engine's status as zuno-cli tells it.
Outcome engineOutcome(const RunOptions& options, const JobResult& result) {
    // Only a protected ssh key fails this way with keys; it has told why.
    if (!options.identities.empty() && result.status == RunStatus::WrongPassword &&
        sshKeyFailure()) {
        return {*sshKeyFailure(), msg::kSshKeyNotOpened};
    }
    return outcomeOf(result.status);
}

// What the file run adds to the engine's outcome: a failure to open or to
// commit, the file a failure blames, whether the output was written.
Outcome finished(const JobResult& run, Outcome outcome) {
    switch (run.stage) {
    case FileRunResult::Cancelled: // zuno-cli sets no cancel flag: its signals end it
    case FileRunResult::OpenFailed:
        outcome = {exitCannotOpen,
                   run.failure.which == FileFailure::Input || !run.failure ? msg::kCannotOpen
                                                                           : msg::kCannotCreate,
                   run.failure};
        break;
    case FileRunResult::CommitFailed:
        outcome = {exitWriteFailed, msg::kWriteFailed, run.failure};
        break;
    case FileRunResult::Ran:
        outcome.failure = run.failure;
        break;
    }
    outcome.wrote = run.wrote;
    return outcome;
}

// upgrade --remove, once the age file is written: the .kry goes only when
// the age file reads back to its text and the .kry's name still leads to
// the file that was read.
Outcome removedAfterReadBack(Outcome outcome, const Secret& secret, const JobResult& run,
                             const FolderEntry& output, FolderEntry& input) {
    if (!readsBackAs(secret, output, run.check)) {
        outcome = {exitDamaged, msg::kNotVerified};
    } else if (!run.input || !input.removeIf(*run.input)) {
        outcome = {exitCannotOpen,
                   msg::kCannotRemove,
                   {FileFailure::Input,
                    run.input ? input.error()
                              : FileCause::refused(FileCall::Remove, FileRefusal::Replaced)}};
    }
    outcome.wrote = true;
    return outcome;
}

// Every file, and the standard streams alike, through the one job.
Outcome runOne(Command command, const RunOptions& options, const Secret& secret,
               const FileNames& names, const RunHooks& hooks) {
    if (command == Command::Upgrade && !kryKeyOf(secret)) {
        return {exitUsage, msg::kBadCharacters};
    }
    // Both folders are held from before the run, so that neither the
    // read-back nor the removal can be sent into another folder.
    const bool removing = command == Command::Upgrade && options.remove;
    FolderEntry inputEntry;
    FolderEntry outputEntry;
    if (removing && !inputEntry.open(names.input)) {
        return {exitCannotOpen, msg::kCannotOpen, {FileFailure::Input, inputEntry.error()}};
    }
    if (removing && !outputEntry.open(names.output)) {
        return {exitCannotOpen, msg::kCannotCreate, {FileFailure::Output, outputEntry.error()}};
    }
    Job job;
    job.ends = {names.input, isStandard(names.input), names.output, isStandard(names.output)};
    job.direction = directionOf(command);
    job.format = options.format;
    job.secret = &secret;
    job.recipients = &options.recipients;
    job.identities = &options.identities;
    job.age = options.age;
    const JobResult run = runJob(job, hooks);
    Outcome outcome = finished(run, engineOutcome(options, run));
    if (removing && outcome.exitCode == exitOk) {
        outcome = removedAfterReadBack(outcome, secret, run, outputEntry, inputEntry);
    }
    return outcome;
}

std::string outputShown(const std::string& output) {
    return isStandard(output) ? std::string(msg::kStandardOutput) : displayName(output);
}

// What follows the message: the reason, and for the output its name.
std::string detailOf(const Outcome& outcome, const std::string& output) {
    const std::string cause = czech::causeOf(outcome.failure);
    if (outcome.failure.which == FileFailure::Input || cause.empty()) {
        return cause;
    }
    return outputShown(output) + ": " + cause;
}

// The outputs a run has written, by name and by the file each led to, so
// that a thousand files cost a thousand lookups and not a million stats.
class WrittenOutputs {
  public:
    bool has(const std::string& output) const {
        if (names_.count(output) != 0) {
            return true;
        }
        if (isStandard(output) || ids_.empty()) {
            return false;
        }
        const auto id = fileIdOf(output);
        return id && ids_.count(*id) != 0;
    }
    void add(const std::string& output) {
        names_.insert(output);
        if (const auto id = isStandard(output) ? std::nullopt : fileIdOf(output)) {
            ids_.insert(*id);
        }
    }

  private:
    std::set<std::string> names_;
    std::set<FileId> ids_;
};

// A progress line only where someone watches it draw.
bool showsProgress(const RunOptions& options) {
    const char* term = std::getenv("TERM");
    return !options.quiet && stderrIsTerminal() &&
           !(term != nullptr && std::string_view(term) == "dumb");
}

} // namespace

int runCommand(Command command, const RunOptions& options, const Secret& secret,
               const std::vector<std::string>& files) {
    std::vector<FileNames> jobs;
    std::vector<uint64_t> sizes;
    uint64_t total = 0;
    for (const auto& file : files) {
        FileNames job{file, isStandard(file) ? file : absoluteName(file), {}};
        job.output = outputFor(command, options, job.input);
        jobs.push_back(job);
        sizes.push_back(inputSize(job.input));
        total += sizes.back();
    }
    Progress progress(total, showsProgress(options));
    WrittenOutputs written;
    uint64_t done = 0;
    int result = exitOk;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const FileNames& job = jobs[i];
        const std::string note = jobs.size() > 1
                                     ? std::string(msg::kFileOfFiles) + std::to_string(i + 1) +
                                           "/" + std::to_string(jobs.size())
                                     : "";
        // A file that grew since it was measured must not run past its share.
        RunHooks hooks;
        hooks.progress = [&, before = done, share = sizes[i]](const RunProgress& told) {
            progress.update(before + std::min(told.done, share), note);
        };
        // Two inputs that lead to one output name: the second must not
        // replace what the first has just written.
        const bool again = written.has(job.output);
        const Outcome outcome = again ? Outcome{exitCannotOpen, msg::kWrittenBefore}
                                      : runOne(command, options, secret, job, hooks);
        done += sizes[i];
        if (outcome.wrote) {
            written.add(job.output);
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
