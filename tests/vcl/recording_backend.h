// A backend that records what the model asks of it, for the model's and the
// start-up's tests.
#pragma once

#include "vcl/backend.h"
#include "vcl/dialog_seam.h"
#include "vcl/vcl.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vcl::test {

// Stands in for a real user interface: calls from the model become text lines in `log`, in the
// order they arrive, and no window is opened. Tests set the other public fields beforehand to
// choose how dialogs are answered, which changes are logged and whether the loop fails.
class RecordingBackend : public Backend {
  public:
    std::vector<std::string> log;
    bool dialogAnswer = false;
    // Set: only changes of this property are logged.
    std::optional<Prop> onlyProperty;
    // Called inside run(), to fail the loop.
    std::function<void()> failInRun;

    void realise(TForm& form) override { log.push_back("realise " + form.Name); }
    void release(TComponent& component) override { log.push_back("release " + component.Name); }
    // The filter affects only these entries; the other calls are logged whatever it holds. The
    // property is written as its enum number.
    void changed(TComponent& component, Prop property) override {
        if (onlyProperty && property != *onlyProperty) {
            return;
        }
        log.push_back("changed " + component.Name + " " + std::to_string(int(property)));
    }
    void run(TApplication&) override {
        log.push_back("run");
        // The entry is logged first, so it remains even when the hook throws.
        if (failInRun) {
            failInRun();
        }
    }
    void terminate() override { log.push_back("terminate"); }
    bool executeOpenDialog(TOpenDialog& dialog, const TForm*) override {
        // Logs the name the dialog was opened with, before an accepted answer replaces it.
        log.push_back("dialog " + dialog.FileName);
        if (dialogAnswer) {
            dialog.FileName = "/chosen";
        }
        return dialogAnswer;
    }
    bool executeSaveDialog(TSaveDialog& dialog, const TForm*) override {
        log.push_back("save " + dialog.FileName);
        if (dialogAnswer) {
            dialog.FileName = "/chosen";
        }
        return dialogAnswer;
    }
    void messageBox(const TForm*, const String& text, const String&, unsigned) override {
        log.push_back("box " + text);
    }
    void errorBox(const String& text, const String& caption) override {
        log.push_back("error " + text + " | " + caption);
    }
};

} // namespace vcl::test
