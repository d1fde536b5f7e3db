#include "ui/Unit5.h"

#include "age/new_key.h"
#include "files/os_file.h"
#include "job/identity_files.h"
#include "ui/Unit1.h"
#include "ui/key_messages.h"
#include "ui/texts.h"

#include <algorithm>

using namespace ui;
using namespace vcl;

TForm5* Form5 = nullptr;

namespace {

String trimmed(const String& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == String::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void fill(TListBox& list, const std::vector<String>& items) {
    list.Items->Clear();
    for (const String& item : items) {
        list.Items->Add(item);
    }
}

// Removes the selected item from both the list and what it shows.
void removeSelected(TListBox& list, std::vector<String>& items) {
    const int at = list.ItemIndex;
    if (at < 0 || size_t(at) >= items.size()) {
        return;
    }
    items.erase(items.begin() + at);
    list.Items->Delete(at);
}

} // namespace

void TForm5::ukazKlice() {
    fill(*RecipientsList, nastaveni.recipients);
    fill(*IdentitiesList, nastaveni.identities);
}

void TForm5::chyba(const String& text) {
    MessageBox(this, text, texts::keyError, MB_ICONERROR);
}

void TForm5::zapamatuj() {
    saveSettings(nastaveni);
}

bool TForm5::pridej(const String& recipient) {
    auto& list = nastaveni.recipients;
    if (std::find(list.begin(), list.end(), recipient) != list.end()) {
        return false;
    }
    list.push_back(recipient);
    RecipientsList->Items->Add(recipient);
    return true;
}

// A pasted key is checked as zuno-cli checks -r, and kept as age writes it.
void TForm5::pridejPrijemce(TObject* /*Sender*/) {
    const String text = trimmed(RecipientEdit->Text);
    if (text.empty()) {
        return;
    }
    const RecipientCheck check = checkRecipient(text);
    if (!check.recipient) {
        chyba(check.message);
        return;
    }
    pridej(check.recipient->text());
    RecipientEdit->Text = "";
    zapamatuj();
}

void TForm5::odeberPrijemce(TObject* /*Sender*/) {
    removeSelected(*RecipientsList, nastaveni.recipients);
    zapamatuj();
}

// All of a recipients file, as -R reads it, or none of it.
void TForm5::nactiPrijemce(TObject* /*Sender*/) {
    if (!OpenKeyDialog->Execute()) {
        return;
    }
    const RecipientsFileCheck check = checkRecipientsFile(OpenKeyDialog->FileName);
    if (!check.message.empty()) {
        chyba(check.message);
        return;
    }
    for (const auto& recipient : check.recipients) {
        pridej(recipient->text());
    }
    zapamatuj();
}

// The file must read as identities now; one sealed for a passphrase is
// opened only when used, with the typed password.
void TForm5::pridejIdentitu(TObject* /*Sender*/) {
    if (!OpenKeyDialog->Execute()) {
        return;
    }
    const String name = OpenKeyDialog->FileName;
    age::Identities identities;
    const IdentityFileProblem problem =
        readIdentityFile(ByteString(name.begin(), name.end()), nullptr, identities);
    if (problem.kind != IdentityFileProblem::None && problem.kind != IdentityFileProblem::Sealed) {
        chyba(identityFileMessage(name, problem));
        return;
    }
    auto& list = nastaveni.identities;
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        list.push_back(name);
        IdentitiesList->Items->Add(name);
        zapamatuj();
    }
}

void TForm5::odeberIdentitu(TObject* /*Sender*/) {
    removeSelected(*IdentitiesList, nastaveni.identities);
    zapamatuj();
}

// As zuno-cli keygen -o writes it: a new file only its owner reads. The
// new key opens files at once, and its public key is there to copy.
void TForm5::novyKlic(TObject* /*Sender*/) {
    if (!SaveKeyDialog->Execute()) {
        return;
    }
    const String name = SaveKeyDialog->FileName;
    const age::NewKey key = age::generateKey();
    FileFailure failure;
    if (!writeNewPrivateFile(ByteString(name.begin(), name.end()), key.fileText.view(), failure)) {
        chyba(cannotCreateMessage(name));
        return;
    }
    PublicKeyEdit->Text = key.recipient;
    nastaveni.identities.push_back(name);
    IdentitiesList->Items->Add(name);
    zapamatuj();
}

void TForm5::zavri(TObject* /*Sender*/) {
    Close();
}
