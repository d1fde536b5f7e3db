// The progress window: an engine's run on a thread of its own while the
// main window waits, with the file, how far the run has got and "Zrušit"
// to stop it. It opens over the main window once a run lasts.
#pragma once

#include "engine/run_hooks.h"
#include "vcl/vcl.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class TForm4 : public vcl::TForm {
  public:
    vcl::TLabel* FileLabel;
    vcl::TProgressBar* ProgressBar1;
    vcl::TLabel* PhaseLabel;
    vcl::TButton* CancelBtn;

    void zrus(vcl::TObject* Sender);

    // Builds Engine(args..., hooks), which does its whole run, off the
    // window thread; caption names the work. Returns the engine to read
    // its status from; what its constructor threw is thrown here.
    template <class Engine, class... Args>
    std::unique_ptr<Engine> proved(const vcl::String& caption, Args&&... args) {
        std::unique_ptr<Engine> engine;
        run(caption, [&](const RunHooks& hooks) {
            engine = std::make_unique<Engine>(std::forward<Args>(args)..., hooks);
        });
        return engine;
    }

    explicit TForm4(vcl::TComponent* Owner);

  private:
    void run(const vcl::String& caption, const std::function<void(const RunHooks&)>& job);
    void ukazPrubeh();
    void told(const RunProgress& progress);

    std::atomic<bool> cancel_{false};
    std::atomic<bool> derivingKey_{false};
    std::atomic<uint64_t> done_{0};
    std::atomic<uint64_t> total_{0};
};

extern TForm4* Form4;
