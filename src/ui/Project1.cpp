#include "ui/Project1.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

using namespace vcl;

namespace {

// Explorer's "Dešifrovat v ZUNO" names its file after this.
constexpr const char* kDecryptSwitch = "--decrypt";

// A file named on the command line ("Open with", Exec=zuno %f) is taken as
// the open dialog would give it: full path, the dialog opens with it next,
// and the main window shows it. After --decrypt the file is the next
// argument and the decrypt button has the focus. Further arguments are not
// read.
void takeFileFromCommandLine() {
    int at = 1;
    if (ParamCount() >= 2 && ParamStr(1) == kDecryptSwitch) {
        at = 2;
        Form1->ActiveControl = Form1->DecryptBtn;
    }
    if (ParamCount() < at || ParamStr(at).empty()) {
        return;
    }
    Form1->OpenFileDialog->FileName = ExpandFileName(ParamStr(at));
    aktualniSoubor = Form1->OpenFileDialog->FileName;
    Form1->FileLabel->Caption = aktualniSoubor;
    nazevSouboru = ByteString(aktualniSoubor.data(), aktualniSoubor.size());
}

// The user's settings; the open dialog starts in the last chosen file's
// folder until a file is chosen in this run.
void takeSettings() {
    nastaveni = loadSettings();
    Form1->OpenFileDialog->InitialDir = nastaveni.lastFolder;
    Form1->ukazFormat();
}

} // namespace

int zunoMain() {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
        Application->CreateForm(Form5);
        takeSettings();
        takeFileFromCommandLine();
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
    } catch (...) {
        const Exception empty("");
        Application->ShowException(&empty);
    }
    return 0;
}
