#include "vcl/forms.h"

#include "vcl/backend.h"
#include "vcl/background.h"
#include "vcl/dialog_seam.h"
#include "vcl/dialogs.h"
#include "vcl/platform.h"

#include "files/os_file.h"

#include <cctype>

namespace vcl {

TForm::TForm(TComponent* owner) : TControl(owner) {
    // Other controls start visible, but a form stays hidden until Run or the program shows it.
    Visible.store(false);
}

void TForm::Close() {
    // A background run is asked first. When it takes the close, the form is neither hidden nor the
    // application ended here.
    if (closeDuringRun(*this)) {
        return;
    }
    if (Application && Application->MainForm == this) {
        Application->Terminate();
    } else {
        Visible = false;
    }
}

bool TForm::IsShortCut(TShortCut shortCut) {
    TMenuItem* item = Menu ? Menu->Items->findShortCut(shortCut) : nullptr;
    if (!item || !item->Enabled) {
        return false;
    }
    item->Click();
    return true;
}

void TForm::changed(Prop property) {
    TControl::changed(property);
    if (property == Prop::Visible && !Visible) {
        OnHide(this);
    }
}

std::vector<TControl*> TForm::controls() const {
    std::vector<TControl*> result;
    for (TComponent* component : components()) {
        // A form also owns components that are not controls, such as menus and dialogs; the cast
        // drops them and keeps the order.
        if (auto* control = dynamic_cast<TControl*>(component)) {
            result.push_back(control);
        }
    }
    return result;
}

bool TForm::acceptsDrop(const std::vector<String>& fileNames) const {
    if (!OnDropFiles || fileNames.empty() || runningInBackground()) {
        return false;
    }
    const String& first = fileNames.front();
    return kindOf(ByteString(first.begin(), first.end())) != FileKind::Folder;
}

void TForm::dropFiles(const std::vector<String>& fileNames) {
    // Tested again at the drop itself, since a background run may have begun after the drag was
    // first accepted.
    if (!acceptsDrop(fileNames)) {
        return;
    }
    const auto run = [this, fileNames] { OnDropFiles(this, fileNames); };
    if (Application) {
        Application->deliver(run);
    } else {
        // With no application there is no error box, so an exception from the handler reaches the
        // caller.
        run();
    }
}

// Both kinds of slash count on every platform. "C:\Apps\ZUNO.v2.exe" becomes "ZUNO.v2.exe", then
// "ZUNO", then "Zuno"; a name that begins with a dot gives an empty title.
String titleFromExeName(const String& path) {
    const size_t slash = path.find_last_of("/\\");
    String title = slash == String::npos ? path : path.substr(slash + 1);
    title = title.substr(0, title.find('.'));
    for (size_t i = 1; i < title.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // may be; hence the cast to unsigned char.
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    }
    return title;
}

TApplication::TApplication() : TComponent(nullptr) {
    setExeName(platform::runningExecutable());
}

void TApplication::setExeName(const String& path) {
    ExeName = path;
    Title = titleFromExeName(path);
}

void TApplication::Initialize() {}

void TApplication::formCreated(TForm* form) {
    if (!MainForm) {
        MainForm = form;
    }
    // Comes after the form's constructor has finished and the caller's reference is set, so
    // handlers that fire while the window is made can use both.
    if (Backend* attached = backend()) {
        attached->realise(*form);
    }
}

void TApplication::Run() {
    // A program that terminated while creating its forms ends here without showing the main form.
    if (!MainForm || Terminated) {
        return;
    }
    MainForm->Visible = true;
    if (Backend* attached = backend()) {
        attached->run(*this);
    }
}

void TApplication::Terminate() {
    Terminated = true;
    if (Backend* attached = backend()) {
        attached->terminate();
    }
}

void TApplication::ShowException(const Exception* exception) {
    const String text = exception ? exception->Message : String();
    DialogSeam::recordBox(
        {.text = text, .caption = Title, .flags = MB_ICONERROR, .errorBox = true});
    if (Backend* attached = backend()) {
        attached->errorBox(text, Title);
    }
}

// All three handlers end in ShowException. Exceptions of other types are first wrapped in an
// Exception: a standard one keeps its what() text, and anything else gives a box with empty text.
void TApplication::deliver(const std::function<void()>& event) {
    try {
        event();
    } catch (const Exception& exception) {
        ShowException(&exception);
    } catch (const std::exception& exception) {
        const Exception shown(exception.what());
        ShowException(&shown);
    } catch (...) {
        const Exception shown("");
        ShowException(&shown);
    }
}

void TApplication::reset() {
    Backend* attached = backend();
    // Destroys the newest component first. The loop ends only because a component leaves its
    // owner's list when deleted, and the backend must release it while the object still exists.
    while (!components().empty()) {
        TComponent* last = components().back();
        if (attached) {
            attached->release(*last);
        }
        delete last;
    }
    // The old pointer would dangle, and a non-null one would keep the next form created from
    // becoming the main form. ExeName and Title are kept.
    MainForm = nullptr;
    Terminated = false;
}

namespace {
TApplication theApplication;
}
TApplication* Application = &theApplication;

} // namespace vcl
