/*
 * Runs a piece of work on its own thread while the calling thread waits, ticks and keeps the
 * owner's commands disabled. RunInBackground() records the run in waiting(), starts a Worker and
 * hands a finished-test and a Ticker to the backend's wait, or to the headless one. A close
 * request during the wait goes to closeDuringRun(), which asks the work to stop and notes whether
 * the owner should close afterwards. An exception from the work is carried across the threads and
 * thrown again at the end.
 */
#include "vcl/background.h"

#include "vcl/backend.h"
#include "vcl/dialog_seam.h"
#include "vcl/stdctrls.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vcl {

namespace {

// The headless wait's bell, rung by the worker when it is done.
struct Bell {
    std::mutex lock;
    std::condition_variable rung;
    // Remembers a ring that comes between the done() test and the wait, which the condition
    // variable alone would lose; the wait then returns at once.
    bool ringing = false;
};

Bell& bell() {
    static Bell shared;
    return shared;
}

void headlessWait(const std::function<bool()>& done, const std::function<void()>& tick,
                  int tickMs) {
    Bell& waiting = bell();
    while (!done()) {
        {
            std::unique_lock lock(waiting.lock);
            waiting.rung.wait_for(lock, std::chrono::milliseconds(tickMs),
                                  [&waiting] { return waiting.ringing; });
            waiting.ringing = false;
        }
        // The work may have ended during the wait, and then no further tick is due.
        if (!done()) {
            tick();
        }
    }
}

void headlessWake() {
    Bell& waiting = bell();
    {
        const std::lock_guard lock(waiting.lock);
        waiting.ringing = true;
    }
    waiting.rung.notify_all();
}

// The buttons and menu items of the form that take input now, disabled
// for as long as this lives, then enabled again.
class DisabledCommands {
  public:
    explicit DisabledCommands(TForm* form) {
        if (!form) {
            return;
        }
        for (TControl* control : form->controls()) {
            // Commands that are already disabled are not recorded, so the destructor does not
            // enable them by mistake.
            if (dynamic_cast<TButton*>(control) && control->Enabled) {
                disable(control->Enabled);
            }
        }
        if (form->Menu) {
            disableItems(*form->Menu->Items);
        }
    }
    ~DisabledCommands() {
        for (Property<bool>* enabled : disabled_) {
            *enabled = true;
        }
    }
    DisabledCommands(const DisabledCommands&) = delete;
    DisabledCommands& operator=(const DisabledCommands&) = delete;

  private:
    void disableItems(TMenuItem& parent) {
        for (TMenuItem* item : parent.items()) {
            // An item with a submenu stays enabled itself; only the items at the ends of the tree
            // are switched off.
            if (!item->items().empty()) {
                disableItems(*item);
            } else if (!item->IsLine() && item->Enabled) {
                disable(item->Enabled);
            }
        }
    }
    void disable(Property<bool>& enabled) {
        enabled = false;
        disabled_.push_back(&enabled);
    }

    std::vector<Property<bool>*> disabled_;
};

struct Waiting {
    const TBackgroundRun* run = nullptr;
    bool closeOwner = false;
};

Waiting& waiting() {
    static Waiting now;
    return now;
}

// The wait's ticks: the window once the run has lasted long enough, a
// test's act once it is shown, then the run's own tick. Not re-entered
// from a tick that dispatches events itself.
class Ticker {
  public:
    explicit Ticker(const TBackgroundRun& run) : run_(run) {}

    void operator()() {
        // Showing the window or running an act may dispatch events and bring another tick in here
        // before the first has returned.
        if (ticking_) {
            return;
        }
        ticking_ = true;
        tick();
        ticking_ = false;
    }
    void hideWindow() {
        if (!shown_) {
            return;
        }
        if (Backend* attached = backend()) {
            attached->setModal(*run_.window, false);
        }
        run_.window->Visible = false;
    }

  private:
    void tick() {
        // Comes before the showing below, so the window opens with current values.
        if (run_.onTick) {
            run_.onTick();
        }
        if (shown_) {
            if (std::function<void()> act = DialogSeam::takeRunAct()) {
                act();
            }
        } else if (run_.window && elapsedMs() >= run_.showAfterMs) {
            if (Backend* attached = backend()) {
                attached->setModal(*run_.window, true);
            }
            run_.window->Visible = true;
            shown_ = true;
        }
    }
    long long elapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }

    const TBackgroundRun& run_;
    // A steady clock, so a change of the system time neither hastens nor delays the window.
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool shown_ = false;
    bool ticking_ = false;
};

// The work's thread, joined however the wait ends: an error escaping the
// wait first asks the work to stop.
class Worker {
  public:
    Worker(const TBackgroundRun& run, std::function<void()> body)
        : run_(run), thread_(std::move(body)) {}
    ~Worker() {
        // Still joinable only when the wait threw before join() was reached. The thread must be
        // joined here, as destroying a joinable std::thread ends the program, and the record must
        // be cleared, as it points to a run whose caller is being unwound.
        if (thread_.joinable()) {
            if (run_.onCancel) {
                run_.onCancel();
            }
            thread_.join();
            waiting() = Waiting{};
        }
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void join() { thread_.join(); }

  private:
    const TBackgroundRun& run_;
    std::thread thread_;
};

} // namespace

void Backend::waitModal(const std::function<bool()>& done, const std::function<void()>& tick,
                        int tickMs) {
    headlessWait(done, tick, tickMs);
}

void Backend::wake() {
    headlessWake();
}

BusyCursor::BusyCursor() {
    if (Backend* attached = backend()) {
        attached->setBusy(true);
    }
}

BusyCursor::~BusyCursor() {
    if (Backend* attached = backend()) {
        attached->setBusy(false);
    }
}

void RunInBackground(const TBackgroundRun& run) {
    Waiting& now = waiting();
    if (now.run) {
        throw Exception("Another run is in progress");
    }
    now = {&run, false};
    Backend* attached = backend();
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    Ticker ticker(run);
    {
        const BusyCursor busy;
        const DisabledCommands disabled(run.owner);
        // Declared last in this block, so destroyed first: if the wait throws, the thread has
        // ended before the commands are enabled again and the busy cursor goes.
        Worker worker(run, [&run, &finished, &failure, attached] {
            try {
                run.work();
            } catch (...) {
                failure = std::current_exception();
            }
            // Set after failure is stored and before the wake, so that the woken wait finds it
            // true.
            finished.store(true);
            attached ? attached->wake() : headlessWake();
        });
        const auto done = [&finished] { return finished.load(); };
        const std::function<void()> tick = [&ticker] { ticker(); };
        attached ? attached->waitModal(done, tick, kTickMs) : headlessWait(done, tick, kTickMs);
        worker.join();
        ticker.hideWindow();
    }
    // Clears the record before Close(); with the run still recorded, closeDuringRun() would claim
    // the owner's close again.
    const bool closeOwner = std::exchange(now, Waiting{}).closeOwner;
    if (closeOwner && run.owner) {
        run.owner->Close();
    }
    // Comes after the close, so the owner closes even when the work has failed.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

bool runningInBackground() {
    return waiting().run != nullptr;
}

bool closeDuringRun(TForm& form) {
    Waiting& now = waiting();
    if (!now.run || (&form != now.run->owner && &form != now.run->window)) {
        return false;
    }
    // Once asked for, the owner's close stays noted, even if the progress window is closed after
    // it.
    now.closeOwner = now.closeOwner || &form == now.run->owner;
    if (now.run->onCancel) {
        now.run->onCancel();
    }
    return true;
}

} // namespace vcl
