// The UI driver over the headless model: events go through the
// application's delivery as a message loop would send them.
#include "fresh_program.h"
#include "support/private_settings.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui_driver.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

using namespace vcl;

namespace {

// Plays the user on the program's component tree, with no real window behind it. A call finds its
// form and component by name, throws std::invalid_argument if there is none, and then reads the
// component, changes it or passes its event to Application->deliver. startWith() comes first,
// since it clears the old state and runs zunoMain(), which creates what the lookups find. Focus is
// kept by the driver itself in focused_, while the answers and records of dialogs are in
// DialogSeam.
TForm* form(const std::string& name) {
    auto* found = dynamic_cast<TForm*>(Application->FindComponent(name));
    if (!found) {
        throw std::invalid_argument("no form " + name);
    }
    return found;
}

// T is part of the search: a component that exists under the name but is of another class throws
// just like a missing one.
template <class T> T* component(const std::string& formName, const std::string& name) {
    auto* found = dynamic_cast<T*>(form(formName)->FindComponent(name));
    if (!found) {
        throw std::invalid_argument("no such component " + formName + "." + name);
    }
    return found;
}

// The next tab stop after control in the form's tab order, round to the
// first; the control itself when it is the only one.
TControl* nextTabStop(const TForm& shown, TControl& control) {
    std::vector<TControl*> stops;
    for (TControl* each : shown.controls()) {
        // A negative TabOrder keeps a control out of the round, and so does being hidden.
        if (each->TabOrder >= 0 && each->Visible) {
            stops.push_back(each);
        }
    }
    // Controls with the same TabOrder stay in the order of controls().
    std::stable_sort(stops.begin(), stops.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder < b->TabOrder;
    });
    const auto at = std::find(stops.begin(), stops.end(), &control);
    // A control that is no tab stop itself is not in the list, and the focus stays on it.
    if (at == stops.end() || stops.size() < 2) {
        return &control;
    }
    // The last stop goes round to the first: on Form1 as designed, from Button1 with order 6 to
    // EncryptBtn with order 0.
    return std::next(at) == stops.end() ? stops.front() : *std::next(at);
}

// The child of a menu whose caption underlines letter ("&Soubor": s).
TMenuItem* underlining(const TMenuItem& menu, char letter) {
    for (TMenuItem* child : menu.items()) {
        const std::string& caption = child->Caption.get();
        const size_t amp = caption.find('&');
        // Only the caption's letter is made lower case, so the caller has to pass a lower-case
        // one. The size test covers a caption that ends in an ampersand.
        if (amp != std::string::npos && amp + 1 < caption.size() &&
            std::tolower(static_cast<unsigned char>(caption[amp + 1])) == letter) {
            // The first match wins. In the designed Soubor menu three captions underline k, and
            // the letter reaches ifrovatproklepjemcage1, which stands before Kle1 and Konec1.
            return child;
        }
    }
    throw std::invalid_argument(std::string("no menu item underlines ") + letter);
}

// Esc clicks the form's cancel button, as the backends realise it.
void pressEscape(TForm& shown) {
    for (TControl* control : shown.controls()) {
        auto* button = dynamic_cast<TButton*>(control);
        // A disabled cancel button is passed over, and a form without an enabled one ignores Esc.
        if (button && button->Cancel && button->Enabled) {
            Application->deliver([button] { button->Click(); });
            return;
        }
    }
}

class ModelDriver : public UiDriver {
  public:
    void startWith(const std::vector<std::string>& arguments) override {
        resetProgram();
        // An entry left from an earlier start would hide the new form's ActiveControl from
        // focusedControl().
        focused_.clear();
        // The program's own name takes the first place, so one argument makes a command line of
        // two entries.
        std::vector<String> commandLine{"zuno"};
        for (const std::string& argument : arguments) {
            commandLine.push_back(argument);
        }
        // Has to come before zunoMain(), so that the start finds these arguments.
        setCommandLine(commandLine);
        zunoMain();
    }

    void click(const std::string& formName, const std::string& control) override {
        TButton* button = component<TButton>(formName, control);
        // A disabled button swallows the click without an error, as it would for a user.
        if (button->Enabled) {
            Application->deliver([button] { button->Click(); });
        }
    }

    void chooseMenu(const std::string& item) override {
        TMenuItem* menuItem = component<TMenuItem>("Form1", item);
        if (menuItem->Enabled) {
            Application->deliver([menuItem] { menuItem->Click(); });
        }
    }

    void pressShortCut(uint16_t shortCut) override {
        TForm* main = form("Form1");
        // The form gets the shortcut itself; no menu item is looked up and no Enabled is tested
        // here.
        Application->deliver([main, shortCut] { main->IsShortCut(shortCut); });
    }

    // The underlined letters as the backends' menus match them.
    void chooseMenuByKeys(const std::string& letters) override {
        // Starts at the menu's root and goes one level down for each letter: "so" is Soubor, then
        // Otevt1.
        TMenuItem* item = form("Form1")->Menu->Items;
        for (const char letter : letters) {
            item = underlining(*item, letter);
        }
        // Only the item reached last is tested and clicked; the menus on the way are just passed
        // through.
        if (item->Enabled) {
            Application->deliver([item] { item->Click(); });
        }
    }

    void closeBox(const std::string& formName) override {
        TForm* closed = form(formName);
        Application->deliver([closed] { closed->Close(); });
    }

    void type(const std::string& edit, const std::string& text) override {
        // Replaces the whole text and, unlike typeIn(), does not ask whether the edit is enabled
        // or read-only.
        component<TEdit>("Form1", edit)->Text.store(text);
    }

    void typeIn(const std::string& formName, const std::string& edit,
                const std::string& text) override {
        TEdit* typed = component<TEdit>(formName, edit);
        if (typed->Enabled && !typed->ReadOnly) {
            typed->Text.store(text);
        }
    }

    // The keys as the backends realise them: Tab goes on to the next tab
    // stop, from the memo too; Enter presses a focused button.
    void pressKey(const std::string& formName, const std::string& control, Key key) override {
        TControl* target = component<TControl>(formName, control);
        // The key goes to this control, so it holds the focus first; Tab then overwrites the entry
        // with the next stop.
        focused_[formName] = control;
        if (key == Key::Tab) {
            focused_[formName] = nextTabStop(*form(formName), *target)->Name;
        } else if (key == Key::Escape) {
            pressEscape(*form(formName));
        } else if (auto* button = dynamic_cast<TButton*>(target)) {
            Application->deliver([button] { button->Click(); });
        }
    }

    // Until a key moves it, the focus is where the form put it first.
    std::string focusedControl(const std::string& formName) override {
        const auto found = focused_.find(formName);
        if (found != focused_.end()) {
            return found->second;
        }
        const TControl* first = form(formName)->ActiveControl;
        return first ? first->Name : "";
    }

    void dropFiles(const std::vector<std::string>& fileNames) override {
        // Called directly, not through deliver() like the clicks.
        form("Form1")->dropFiles(fileNames);
    }

    void answerFileDialog(const std::string& fileName) override {
        DialogSeam::answerNextFileDialog(fileName);
    }
    void cancelFileDialog() override { DialogSeam::cancelNextFileDialog(); }

    std::string lastDialogInitialName() override {
        const auto& runs = DialogSeam::fileDialogRuns();
        // back() needs at least one run, so the answer is empty until a file dialog has been
        // shown; the next three methods guard themselves likewise.
        return runs.empty() ? "" : displayUtf8(runs.back().initialFileName);
    }
    int lastDialogInitialFilterIndex() override {
        const auto& runs = DialogSeam::fileDialogRuns();
        return runs.empty() ? 0 : runs.back().initialFilterIndex;
    }
    std::string lastDialogInitialFolder() override {
        const auto& runs = DialogSeam::fileDialogRuns();
        return runs.empty() ? "" : displayUtf8(runs.back().initialDir);
    }

    bool lastDialogSaves() override {
        const auto& runs = DialogSeam::fileDialogRuns();
        return !runs.empty() && runs.back().save;
    }

    std::vector<ShownMessage> messages() override {
        std::vector<ShownMessage> shown;
        for (const ShownBox& box : DialogSeam::boxes()) {
            // A box can have no owner, and its owner name is then empty.
            shown.push_back({box.owner ? box.owner->Name : "", displayUtf8(box.text),
                             displayUtf8(box.caption), box.flags, box.errorBox});
        }
        return shown;
    }

    bool visible(const std::string& formName) override { return form(formName)->Visible; }

    std::string caption(const std::string& formName, const std::string& control) override {
        // An empty control name asks for the caption of the form itself.
        if (control.empty()) {
            return displayUtf8(form(formName)->Caption);
        }
        TComponent* found = form(formName)->FindComponent(control);
        if (auto* label = dynamic_cast<TLabel*>(found)) {
            return displayUtf8(label->Caption);
        }
        // Also reached when nothing was found, since the cast of a null pointer is null;
        // component() then throws with both names.
        return displayUtf8(component<TButton>(formName, control)->Caption);
    }

    std::string text(const std::string& formName, const std::string& control) override {
        TComponent* found = form(formName)->FindComponent(control);
        if (auto* memo = dynamic_cast<TMemo*>(found)) {
            return displayUtf8(memo->Lines->Text());
        }
        return displayUtf8(component<TEdit>(formName, control)->Text);
    }

    bool enabled(const std::string& formName, const std::string& control) override {
        TComponent* found = form(formName)->FindComponent(control);
        // Menu items are tried first, because the lookup below accepts only a TControl.
        if (auto* item = dynamic_cast<TMenuItem*>(found)) {
            return item->Enabled;
        }
        return component<TControl>(formName, control)->Enabled;
    }

    bool checked(const std::string& item) override {
        return component<TMenuItem>("Form1", item)->Checked;
    }

    bool readOnly(const std::string& formName, const std::string& edit) override {
        return component<TEdit>(formName, edit)->ReadOnly;
    }

    std::vector<std::string> items(const std::string& formName, const std::string& list) override {
        const TListBox* shown = component<TListBox>(formName, list);
        std::vector<std::string> all;
        for (int i = 0; i < shown->Items->Count(); ++i) {
            all.push_back(displayUtf8(shown->Items->Strings(i)));
        }
        return all;
    }

    int itemIndex(const std::string& formName, const std::string& list) override {
        return component<TListBox>(formName, list)->ItemIndex;
    }

    // As a click on the item selects it and tells the program.
    void selectItem(const std::string& formName, const std::string& list, int index) override {
        TListBox* clicked = component<TListBox>(formName, list);
        // The index is checked before Enabled, so a wrong one throws even for a disabled list.
        if (index < 0 || index >= clicked->Items->Count()) {
            throw std::invalid_argument("no item " + std::to_string(index) + " in " + list);
        }
        if (clicked->Enabled) {
            Application->deliver([clicked, index] {
                // The index is stored before the click, so that an OnClick handler reading
                // ItemIndex sees the new item.
                clicked->ItemIndex.store(index);
                clicked->Click();
            });
        }
    }

    int position(const std::string& formName, const std::string& control) override {
        return component<TProgressBar>(formName, control)->Position;
    }

    void duringNextRun(std::function<void()> act) override {
        DialogSeam::actDuringNextRun(std::move(act));
    }
    // Nothing is painted in the model, so there is nothing to mark and no paint to wait for.
    void invalidate(const std::string&) override {}
    bool awaitsPaint(const std::string&) override { return false; }

    bool terminated() override { return Application->Terminated; }
    std::string applicationTitle() override { return displayUtf8(Application->Title); }

  private:
    std::map<std::string, std::string> focused_; // form -> control
};

} // namespace

// ModelDriver is local to this source, so tests get it here and know it only as a UiDriver.
std::unique_ptr<UiDriver> makeUiDriver() {
    return std::make_unique<ModelDriver>();
}
