// The progress window: a job's run on a thread of its own while the
// main window waits, with the file, how far the run has got and "Zrušit"
// to stop it. It opens over the main window once a run lasts.
#pragma once

#include "files/run_hooks.h"
#include "job/job.h"
#include "vcl/vcl.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

class TForm4 : public vcl::TForm {
  public:
    vcl::TLabel* FileLabel;
    vcl::TProgressBar* ProgressBar1;
    vcl::TLabel* PhaseLabel;
    vcl::TButton* CancelBtn;

    void zrus(vcl::TObject* Sender);

    // Runs the job off the window thread; caption names the work. The job
    // is the caller's own, so the window's globals may change meanwhile.
    // What the run threw is thrown here.
    JobResult proved(const vcl::String& caption, const Job& job);
    // The same with before done first on the run's thread (reading what
    // the job needs, such as its keys); the job runs only when it gives
    // true, and the result is a stopped run's otherwise.
    JobResult proved(const vcl::String& caption, const Job& job,
                     const std::function<bool()>& before);

    // The time the estimate of the time left reads; a test may set its own.
    std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;

    explicit TForm4(vcl::TComponent* Owner);

  private:
    void run(const vcl::String& caption, const std::function<void(const RunHooks&)>& job);
    void ukazPrubeh();
    void told(const RunProgress& progress);

    std::atomic<bool> cancel_{false};
    std::atomic<bool> derivingKey_{false};
    std::atomic<uint64_t> done_{0};
    std::atomic<uint64_t> total_{0};
    // Where the rate is measured from: the run's start, or the last tick
    // that saw the key still being derived.
    std::chrono::steady_clock::time_point measuredFrom_;
};

extern TForm4* Form4;
