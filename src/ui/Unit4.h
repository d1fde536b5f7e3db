// The progress window: an engine's run on a thread of its own while the
// main window waits, with the file, how far the run has got and "Zrušit"
// to stop it. It opens over the main window once a run lasts.
#pragma once

#include "crypto/secret_bytes.h"
#include "files/byte_io.h"
#include "files/run_hooks.h"
#include "vcl/vcl.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

class TForm4 : public vcl::TForm {
  public:
    vcl::TLabel* FileLabel;
    vcl::TProgressBar* ProgressBar1;
    vcl::TLabel* PhaseLabel;
    vcl::TButton* CancelBtn;

    void zrus(vcl::TObject* Sender);

    // Builds Engine(args..., hooks), which does its whole run, off the
    // window thread; caption names the work. The arguments are copied
    // first, as the window's globals may change during the run; a sink is
    // passed as it is. Returns the engine to read its status from; what
    // its constructor threw is thrown here.
    template <class Engine, class... Args>
    std::unique_ptr<Engine> proved(const vcl::String& caption, Args&&... args) {
        std::tuple<Held<Args>...> held(std::forward<Args>(args)...);
        std::unique_ptr<Engine> engine;
        run(caption, [&](const RunHooks& hooks) {
            engine = std::apply(
                [&hooks](auto&... each) { return std::make_unique<Engine>(each..., hooks); }, held);
        });
        // The copies held for the run may be a key or a password.
        std::apply([](auto&... each) { (wipeIfText(each), ...); }, held);
        return engine;
    }

    explicit TForm4(vcl::TComponent* Owner);

  private:
    template <class T> static void wipeIfText(T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            wipeString(value);
        }
    }

    template <class T>
    using Held = std::conditional_t<std::is_base_of_v<ByteSink, std::remove_cvref_t<T>>, T,
                                    std::remove_cvref_t<T>>;

    void run(const vcl::String& caption, const std::function<void(const RunHooks&)>& job);
    void ukazPrubeh();
    void told(const RunProgress& progress);

    std::atomic<bool> cancel_{false};
    std::atomic<bool> derivingKey_{false};
    std::atomic<uint64_t> done_{0};
    std::atomic<uint64_t> total_{0};
};

extern TForm4* Form4;
