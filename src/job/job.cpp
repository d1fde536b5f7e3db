#include "job/job.h"

namespace {

using Status = decltype(JobResult::status);

const Secret& secretOf(const Job& job) {
    static const Secret kNone;
    return job.secret ? *job.secret : kNone;
}

template <class Keys> bool hasKeys(const Keys* keys) {
    return keys != nullptr && !keys->empty();
}

Status encrypted(const Job& job, InputFile& input, ByteSink& sink, const RunHooks& hooks,
                 JobResult& result) {
    if (hasKeys(job.recipients)) {
        return age::encryptAge(*job.recipients, input, sink, job.age, hooks);
    }
    if (job.format == WrittenFormat::Age) {
        return age::encryptAge(secretOf(job).agePassphrase.view(), input, sink, job.age, hooks);
    }
    const auto key = kryKeyOf(secretOf(job));
    if (!key) {
        result.keyUnusable = true;
        return EncryptCannotOpen;
    }
    return encryptKry(key->view(), input, sink, hooks);
}

Status decrypted(const Job& job, InputFile& input, ByteSink& sink, const RunHooks& hooks,
                 JobResult& result) {
    const bool ageFile = age::startsLikeAge(input);
    if (hasKeys(job.identities)) {
        // A .kry is made for a password as much as a passphrase file is.
        return ageFile ? age::decryptAge(input, *job.identities, sink, hooks) : age::AgeNotForKeys;
    }
    if (ageFile) {
        return age::decryptAge(input, secretOf(job).agePassphrase.view(), sink, hooks);
    }
    // A password Windows-1250 cannot hold opens no .kry; it may open age files.
    const auto key = kryKeyOf(secretOf(job));
    if (!key) {
        result.keyUnusable = true;
        return DecryptWrongKey;
    }
    return decryptKry(key->view(), input, sink, hooks);
}

Status upgraded(const Job& job, InputFile& input, ByteSink& sink, const RunHooks& hooks,
                JobResult& result) {
    const auto key = kryKeyOf(secretOf(job));
    if (!key) {
        result.keyUnusable = true;
        return DecryptWrongKey;
    }
    static const age::Recipients kNoRecipients;
    const auto status =
        upgradeInto(key->view(), secretOf(job), job.recipients ? *job.recipients : kNoRecipients,
                    input, sink, hooks, result.check);
    return std::visit([](auto each) -> Status { return each; }, status);
}

Status transformed(const Job& job, InputFile& input, ByteSink& sink, const RunHooks& hooks,
                   JobResult& result) {
    switch (job.direction) {
    case Direction::Encrypt:
        return encrypted(job, input, sink, hooks, result);
    case Direction::Decrypt:
        return decrypted(job, input, sink, hooks, result);
    case Direction::Upgrade:
        break;
    }
    return upgraded(job, input, sink, hooks, result);
}

// The engine a run that ended before any would have been: an encryption's
// is known from the start, a decryption's only from its input.
Status beforeAnEngine(const Job& job) {
    if (job.direction != Direction::Encrypt) {
        return DecryptCancelled;
    }
    return job.format == WrittenFormat::Age || hasKeys(job.recipients) ? Status(age::AgeCancelled)
                                                                       : Status(EncryptCancelled);
}

template <class Stage> Status inTermsOf(const Status& engine, Stage stage) {
    return std::visit(
        [stage](auto status) -> Status {
            using S = RunStatuses<decltype(status)>;
            switch (stage) {
            case FileRunResult::Cancelled:
                return S::kCancelled;
            case FileRunResult::OpenFailed:
                return S::kCannotOpen;
            case FileRunResult::CommitFailed:
                return S::kWriteFailed;
            case FileRunResult::Ran:
                break;
            }
            return status;
        },
        engine);
}

} // namespace

bool JobResult::kept() const {
    if (keyUnusable) {
        return false;
    }
    return std::visit([](auto each) { return runEndOf(each) == RunEnd::Keep; }, status);
}

JobResult runJob(const Job& job, const RunHooks& hooks) {
    JobResult result;
    result.status = beforeAnEngine(job);
    const FileRunResult run = runFile(job.ends, hooks, [&](InputFile& input, ByteSink& sink) {
        result.input = input.identity();
        result.status = transformed(job, input, sink, hooks, result);
        return result.keyUnusable
                   ? RunEnd::Drop
                   : std::visit([](auto each) { return runEndOf(each); }, result.status);
    });
    result.status = inTermsOf(result.status, run.stage);
    result.stage = run.stage;
    result.failure = run.failure;
    result.wrote = run.wrote;
    return result;
}
