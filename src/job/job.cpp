/*
 * Runs one job and gathers its ending in one result. runJob hands runFile a callback that picks
 * the engine by direction, keys and format and turns the engine's own status into a RunStatus;
 * runEndOf then tells runFile what to do with the output. When encrypting or decrypting, given
 * keys go before the password: recipients override the format, and identities shut the passphrase
 * out.
 */
#include "job/job.h"

namespace {

const Secret& secretOf(const Job& job) {
    // Static, so that the reference outlives the call. A job without a secret runs as if with an
    // empty password.
    static const Secret kNone;
    return job.secret ? *job.secret : kNone;
}

// An empty list counts as none given, so the job falls back to its format or its password.
template <class Keys> bool hasKeys(const Keys* keys) {
    return keys != nullptr && !keys->empty();
}

RunStatus encryptedKry(const Job& job, InputFile& input, ByteSink& sink, const RunHooks& hooks) {
    const auto key = kryKeyOf(secretOf(job));
    if (!key) {
        return RunStatus::PasswordUnusable;
    }
    return runStatusOf(encryptKry(key->view(), input, sink, hooks));
}

// Recipients given make an age file for them, whatever the format says.
RunStatus encrypted(const Job& job, InputFile& input, ByteSink& sink, const RunHooks& hooks) {
    if (hasKeys(job.recipients)) {
        return runStatusOf(age::encryptAge(*job.recipients, input, sink, job.age, hooks));
    }
    switch (job.format) {
    case WrittenFormat::Age:
        return runStatusOf(
            age::encryptAge(secretOf(job).agePassphrase.view(), input, sink, job.age, hooks));
    case WrittenFormat::Keys:
        // Recipients would have been used above, so here the list is null or empty. Falling back
        // to the passphrase would make another kind of file than the one asked for.
        return RunStatus::NoRecipients;
    case WrittenFormat::Kry:
        break;
    }
    return encryptedKry(job, input, sink, hooks);
}

RunStatus decrypted(const Job& job, InputFile& input, ByteSink& sink, const RunHooks& hooks) {
    const bool ageFile = age::startsLikeAge(input);
    if (hasKeys(job.identities)) {
        // A .kry is made for a password as much as a passphrase file is.
        return ageFile ? runStatusOf(age::decryptAge(input, *job.identities, sink, hooks))
                       : RunStatus::NotForKeys;
    }
    if (ageFile) {
        return runStatusOf(age::decryptAge(input, secretOf(job).agePassphrase.view(), sink, hooks));
    }
    // A password Windows-1250 cannot hold opens no .kry; it may open age files.
    const auto key = kryKeyOf(secretOf(job));
    if (!key) {
        return RunStatus::PasswordUnusable;
    }
    return runStatusOf(decryptKry(key->view(), input, sink, hooks));
}

RunStatus upgraded(const Job& job, InputFile& input, ByteSink& sink, const RunHooks& hooks,
                   UpgradeCheck& check) {
    const auto key = kryKeyOf(secretOf(job));
    if (!key) {
        return RunStatus::PasswordUnusable;
    }
    // upgradeInto takes a reference, so a null list becomes an empty one, which makes it seal for
    // the passphrase.
    static const age::Recipients kNoRecipients;
    const auto status =
        upgradeInto(key->view(), secretOf(job), job.recipients ? *job.recipients : kNoRecipients,
                    input, sink, hooks, check);
    // The variant holds the .kry engine's status or the age writer's; its type picks the
    // runStatusOf overload.
    return std::visit([](auto each) { return runStatusOf(each); }, status);
}

RunStatus transformed(const Job& job, InputFile& input, ByteSink& sink, const RunHooks& hooks,
                      JobResult& result) {
    switch (job.direction) {
    case Direction::Encrypt:
        return encrypted(job, input, sink, hooks);
    case Direction::Decrypt:
        return decrypted(job, input, sink, hooks);
    case Direction::Upgrade:
        break;
    }
    return upgraded(job, input, sink, hooks, result.check);
}

} // namespace

// Looks at the final status, so a run that ended Ok but failed to commit is not kept: runJob has
// put WriteFailed over it.
bool JobResult::kept() const {
    return runEndOf(status) == RunEnd::Keep;
}

JobResult runJob(const Job& job, const RunHooks& hooks) {
    JobResult result;
    const FileRunResult run = runFile(job.ends, hooks, [&](InputFile& input, ByteSink& sink) {
        // Taken before the engine runs, since an engine may close the input, as decryptKry does at
        // its end.
        result.input = input.identity();
        result.status = transformed(job, input, sink, hooks, result);
        return runEndOf(result.status);
    });
    // A stage other than Ran overrides the engine's word: Ok turns into WriteFailed when the
    // commit fails. After Ran the status set in the callback stands.
    switch (run.stage) {
    case FileRunResult::Cancelled:
        result.status = RunStatus::Cancelled;
        break;
    case FileRunResult::OpenFailed:
        result.status = RunStatus::CannotOpen;
        break;
    case FileRunResult::CommitFailed:
        result.status = RunStatus::WriteFailed;
        break;
    case FileRunResult::Ran:
        break;
    }
    result.stage = run.stage;
    result.failure = run.failure;
    result.wrote = run.wrote;
    return result;
}
