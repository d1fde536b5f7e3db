// The UI driver over the headless model: events go through the
// application's delivery as a message loop would send them.
#include "Project1.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "fresh_program.h"
#include "ui_driver.h"
#include "windows1250.h"

#include <stdexcept>

namespace {

// Text as this platform's edits and dialogs would give it.
String platformText(const std::string& utf8) {
#ifdef _WIN32
    return toWindows1250(utf8).value_or("?");
#else
    return utf8;
#endif
}

TForm* form(const std::string& name) {
    auto* found = dynamic_cast<TForm*>(Application->FindComponent(name));
    if (!found) {
        throw std::invalid_argument("no form " + name);
    }
    return found;
}

template <class T> T* component(const std::string& formName, const std::string& name) {
    auto* found = dynamic_cast<T*>(form(formName)->FindComponent(name));
    if (!found) {
        throw std::invalid_argument("no such component " + formName + "." + name);
    }
    return found;
}

class ModelDriver : public UiDriver {
  public:
    void start() override {
        resetProgram();
        zunoMain();
    }

    void click(const std::string& formName, const std::string& control) override {
        TButton* button = component<TButton>(formName, control);
        Application->deliver([button] { button->Click(); });
    }

    void chooseMenu(const std::string& item) override {
        TMenuItem* menuItem = component<TMenuItem>("Form1", item);
        Application->deliver([menuItem] { menuItem->Click(); });
    }

    void pressShortCut(uint16_t shortCut) override {
        TForm* main = form("Form1");
        Application->deliver([main, shortCut] { main->IsShortCut(shortCut); });
    }

    void closeBox(const std::string& formName) override {
        TForm* closed = form(formName);
        Application->deliver([closed] { closed->Close(); });
    }

    void type(const std::string& edit, const std::string& text) override {
        component<TEdit>("Form1", edit)->Text.store(platformText(text));
    }

    void answerFileDialog(const std::string& fileName) override {
        DialogSeam::answerNextFileDialog(platformText(fileName));
    }
    void cancelFileDialog() override { DialogSeam::cancelNextFileDialog(); }

    std::string lastDialogInitialName() override {
        const auto& runs = DialogSeam::fileDialogRuns();
        return runs.empty() ? "" : displayUtf8(runs.back().initialFileName);
    }
    int lastDialogInitialFilterIndex() override {
        const auto& runs = DialogSeam::fileDialogRuns();
        return runs.empty() ? 0 : runs.back().initialFilterIndex;
    }

    std::vector<ShownMessage> messages() override {
        std::vector<ShownMessage> shown;
        for (const ShownBox& box : DialogSeam::boxes()) {
            shown.push_back({box.owner ? box.owner->Name : "", displayUtf8(box.text),
                             displayUtf8(box.caption), box.flags, box.errorBox});
        }
        return shown;
    }

    bool visible(const std::string& formName) override { return form(formName)->Visible; }

    std::string caption(const std::string& formName, const std::string& control) override {
        if (control.empty()) {
            return displayUtf8(form(formName)->Caption);
        }
        TComponent* found = form(formName)->FindComponent(control);
        if (auto* label = dynamic_cast<TLabel*>(found)) {
            return displayUtf8(label->Caption);
        }
        return displayUtf8(component<TButton>(formName, control)->Caption);
    }

    std::string text(const std::string& formName, const std::string& control) override {
        TComponent* found = form(formName)->FindComponent(control);
        if (auto* memo = dynamic_cast<TMemo*>(found)) {
            return displayUtf8(memo->Lines->Text());
        }
        return displayUtf8(component<TEdit>(formName, control)->Text);
    }

    bool terminated() override { return Application->Terminated; }
    std::string applicationTitle() override { return displayUtf8(Application->Title); }
};

} // namespace

std::unique_ptr<UiDriver> makeUiDriver() {
    return std::make_unique<ModelDriver>();
}
