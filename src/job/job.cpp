#include "job/job.h"

namespace {

using Status = decltype(JobResult::status);

Status encrypted(const Job& job, InputFile& input, ByteSink& sink, const RunHooks& hooks,
                 JobResult& result) {
    if (job.format == WrittenFormat::Age) {
        return age::encryptAge(job.secret.agePassphrase.view(), input, sink, job.age, hooks);
    }
    const auto key = kryKeyOf(job.secret);
    if (!key) {
        result.keyUnusable = true;
        return EncryptCannotOpen;
    }
    return encryptKry(key->view(), input, sink, hooks);
}

Status decrypted(const Job& job, InputFile& input, ByteSink& sink, const RunHooks& hooks,
                 JobResult& result) {
    if (age::startsLikeAge(input)) {
        return age::decryptAge(input, job.secret.agePassphrase.view(), sink, hooks);
    }
    // A password Windows-1250 cannot hold opens no .kry; it may open age files.
    const auto key = kryKeyOf(job.secret);
    if (!key) {
        result.keyUnusable = true;
        return DecryptWrongKey;
    }
    return decryptKry(key->view(), input, sink, hooks);
}

// The engine a run that ended before any would have been: an encryption's
// is known from the start, a decryption's only from its input.
Status beforeAnEngine(const Job& job) {
    if (job.direction == Direction::Decrypt) {
        return DecryptCancelled;
    }
    return job.format == WrittenFormat::Age ? Status(age::AgeCancelled) : Status(EncryptCancelled);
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
        result.status = job.direction == Direction::Encrypt
                            ? encrypted(job, input, sink, hooks, result)
                            : decrypted(job, input, sink, hooks, result);
        return result.keyUnusable
                   ? RunEnd::Drop
                   : std::visit([](auto each) { return runEndOf(each); }, result.status);
    });
    result.status = inTermsOf(result.status, run.stage);
    result.failure = run.failure;
    result.wrote = run.wrote;
    return result;
}
