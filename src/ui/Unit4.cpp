/*
 * Runs a job on a background thread and keeps the window's bar, texts and cancel button in step
 * with it. proved wraps the job so that its result lands in a local, and run resets the shared
 * state before handing the work to RunInBackground. From then on told writes the atomics on the
 * run's thread, ukazPrubeh reads them at each tick to update the controls, and zrus raises the
 * flag the hooks point to. There is one set of this state, so runs must follow one another.
 */
#include "ui/Unit4.h"

#include "ui/Unit1.h"
#include "ui/progress_text.h"
#include "ui/texts.h"
#include "vcl/background.h"

using namespace ui;
using namespace vcl;

TForm4* Form4 = nullptr;

namespace {
// A run that lasts this long shows the window; a short one shows nothing.
constexpr int kShowAfterMs = 300;

String withoutFolder(const String& path) {
    // Either separator counts: "a/b\c.txt" gives "c.txt", and a name without one is returned
    // whole.
    const size_t slash = path.find_last_of("/\\");
    return slash == String::npos ? path : path.substr(slash + 1);
}
} // namespace

TForm4::TForm4(TComponent* Owner) : TForm(Owner) {
    Name = "Form4";
    Caption.store(texts::encryptingCaption);
    SetBounds(336, 250, 0, 0);
    ClientWidth = 361;
    ClientHeight = 113;
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;

    FileLabel = create<TLabel>(this, "FileLabel");
    FileLabel->SetBounds(16, 12, 329, 13);
    FileLabel->AutoSize = false;
    ProgressBar1 = create<TProgressBar>(this, "ProgressBar1");
    ProgressBar1->SetBounds(16, 32, 329, 17);
    PhaseLabel = create<TLabel>(this, "PhaseLabel");
    PhaseLabel->SetBounds(16, 56, 329, 13);
    PhaseLabel->AutoSize = false;

    CancelBtn = create<TButton>(this, "CancelBtn");
    CancelBtn->SetBounds(143, 80, 75, 25);
    CancelBtn->Caption.store(texts::cancelBtn);
    // Makes Esc press this button.
    CancelBtn->Cancel = true;
    CancelBtn->TabOrder.store(0);
    CancelBtn->OnClick = TNotifyEvent(this, &TForm4::zrus);
}

void TForm4::zrus(TObject* /*Sender*/) {
    // Only raises the flag; the run ends when it next looks at it.
    cancel_ = true;
}

JobResult TForm4::proved(const String& caption, const Job& job) {
    return proved(caption, job, [] { return true; });
}

JobResult TForm4::proved(const String& caption, const Job& job,
                         const std::function<bool()>& before) {
    JobResult result;
    run(caption, [&](const RunHooks& hooks) {
        // before runs ahead of runJob on the same thread, so it may fill what the job points to,
        // as desifrujKlici does with the identities. If it gives false, result stays as
        // constructed.
        if (before()) {
            result = runJob(job, hooks);
        }
    });
    return result;
}

void TForm4::run(const String& caption, const std::function<void(const RunHooks&)>& job) {
    // A flag left over from a cancelled run would stop this one too.
    cancel_ = false;
    derivingKey_ = false;
    done_ = 0;
    total_ = 0;
    measuredFrom_ = clock();
    Caption = caption;
    FileLabel->Caption = withoutFolder(aktualniSoubor);
    PhaseLabel->Caption = "";
    ProgressBar1->Position = 0;
    const RunHooks hooks{[this](const RunProgress& progress) { told(progress); }, &cancel_};
    // The work refers to job and hooks by reference, so it must be over before this function
    // returns.
    RunInBackground({.owner = Form1,
                     .window = this,
                     .showAfterMs = kShowAfterMs,
                     .work = [&job, &hooks] { job(hooks); },
                     .onTick = [this] { ukazPrubeh(); },
                     .onCancel = [this] { zrus(this); }});
}

// On the run's thread.
void TForm4::told(const RunProgress& progress) {
    derivingKey_ = progress.phase == RunPhase::DerivingKey;
    total_ = progress.total;
    done_ = progress.done;
}

// The key's derivation is no part of the rate: the bytes start after it.
void TForm4::ukazPrubeh() {
    const uint64_t total = total_;
    // The two atomics are read separately and may not match, so done is capped at total: 50 of 200
    // gives 25, and the bar never passes 100.
    const uint64_t done = std::min<uint64_t>(done_, total);
    ProgressBar1->Position = total == 0 ? 0 : static_cast<int>(done * 100 / total);
    const auto now = clock();
    if (derivingKey_) {
        // Moves the start along with each tick: if the last such tick is at 2.0 s, one at 2.1 s
        // measures 100 ms.
        measuredFrom_ = now;
        PhaseLabel->Caption = texts::derivingKey;
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - measuredFrom_);
    PhaseLabel->Caption = progressText(done, total, elapsed, done);
}
