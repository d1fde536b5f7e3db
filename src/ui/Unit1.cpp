#include "ui/Unit1.h"

#include "age/age_file.h"
#include "crypto/secret_bytes.h"
#include "job/identity_files.h"
#include "job/job.h"
#include "kry/kry_format.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/key_messages.h"
#include "ui/messages.h"
#include "ui/texts.h"

using namespace ui;
using namespace vcl;

// Null until zunoMain creates the window, so the start-up steps that go through it have to run
// after CreateForm.
TForm1* Form1 = nullptr;

String aktualniSoubor;
String heslo;
String potvrzeni;
ByteString hesloStr;
ByteString potvrzeniStr;
// The byte copy of aktualniSoubor that the engine gets. Whatever assigns the one must refresh the
// other, or the label names one file and the engine works on another.
ByteString nazevSouboru;
ByteString overeneHeslo;
Settings nastaveni;

namespace {

// Every copy of the password goes once a command ends, whichever way it
// ends; the edit fields keep their text, as designed.
struct HeslaSmazana {
    HeslaSmazana() = default;
    HeslaSmazana(const HeslaSmazana&) = delete;
    HeslaSmazana& operator=(const HeslaSmazana&) = delete;
    ~HeslaSmazana() {
        wipeString(heslo);
        wipeString(potvrzeni);
        wipeString(hesloStr);
        wipeString(potvrzeniStr);
        wipeString(overeneHeslo);
    }
};

} // namespace

// Hiding the viewer first runs its FormHide, so decrypted text of the earlier file is wiped even
// if the dialog is then cancelled. After a cancel aktualniSoubor is unchanged and the last two
// lines just write the same name again.
void TForm1::otevri(TObject* /*Sender*/) {
    Form2->Visible = false;
    if (OpenFileDialog->Execute()) {
        aktualniSoubor = OpenFileDialog->FileName;
        zapamatujSlozku();
    }
    FileLabel->Caption = aktualniSoubor;
    nazevSouboru = ByteString(aktualniSoubor.data(), aktualniSoubor.size());
}

void TForm1::pretazeni(TObject* /*Sender*/, const std::vector<String>& soubory) {
    Form2->Visible = false;
    // The list must not be empty, as front() on an empty vector is undefined. The name passes
    // through the dialog so that it opens with this file next time.
    OpenFileDialog->FileName = soubory.front();
    aktualniSoubor = OpenFileDialog->FileName;
    zapamatujSlozku();
    FileLabel->Caption = aktualniSoubor;
    nazevSouboru = ByteString(aktualniSoubor.data(), aktualniSoubor.size());
}

// Works from aktualniSoubor, so call it after the new name is assigned. Two files chosen in turn
// from one folder cause at most one save.
void TForm1::zapamatujSlozku() {
    const String folder = ExtractFileDir(aktualniSoubor);
    if (folder != nastaveni.lastFolder) {
        nastaveni.lastFolder = folder;
        saveSettings(nastaveni);
    }
}

void TForm1::konec(TObject* /*Sender*/) {
    Close();
}

void TForm1::chyba(const String& text, const String& caption) {
    MessageBox(this, text, caption, MB_ICONERROR);
}

// The texts are compared as the bytes that become the key, so a mismatch
// is told first and alone; equal texts that Windows-1250 cannot hold are
// refused after it.
bool TForm1::overHesla(bool proAge) {
    heslo = PasswordEdit->Text;
    potvrzeni = ConfirmEdit->Text;
    if (proAge) {
        hesloStr = heslo;
        potvrzeniStr = potvrzeni;
        if (hesloStr != potvrzeniStr) {
            chyba(texts::passwordsDiffer, texts::passwordCheck);
            return false;
        }
        return true;
    }
    std::optional<String> hesloAnsi = platformTextToAnsi(heslo);
    std::optional<String> potvrzeniAnsi = platformTextToAnsi(potvrzeni);
    hesloStr = hesloAnsi.value_or(heslo);
    potvrzeniStr = potvrzeniAnsi.value_or(potvrzeni);
    const bool usable = hesloAnsi && potvrzeniAnsi;
    for (auto* copy : {&hesloAnsi, &potvrzeniAnsi}) {
        if (*copy) {
            wipeString(**copy);
        }
    }
    if (hesloStr != potvrzeniStr) {
        chyba(texts::passwordsDiffer, texts::passwordCheck);
        return false;
    }
    if (!usable) {
        chyba(texts::passwordUnusable, texts::passwordCheck);
        return false;
    }
    return true;
}

// The job for the chosen file, with the secret of the typed password.
Job TForm1::uloha(Direction direction, ByteString output, const Secret& secret) {
    Job job;
    job.ends.input = nazevSouboru;
    job.ends.output = std::move(output);
    job.direction = direction;
    job.format = nastaveni.format;
    job.secret = &secret;
    return job;
}

void TForm1::ukazVysledek(const JobResult& result) {
    if (const auto message = jobMessage(result)) {
        chyba(message->text, message->caption);
    }
}

// The engine would only fail to open an empty name; say why instead.
bool TForm1::souborVybran() {
    if (nazevSouboru.empty()) {
        chyba(texts::noFileChosen, texts::error);
        return false;
    }
    return true;
}

void TForm1::sifruj(TObject* /*Sender*/) {
    const HeslaSmazana smazat;
    switch (nastaveni.format) {
    case WrittenFormat::Age:
        sifrujDoAge();
        return;
    case WrittenFormat::Keys:
        sifrujProKlice();
        return;
    case WrittenFormat::Kry:
        break;
    }
    if (!overHesla() || !souborVybran()) {
        return;
    }
    ukazVysledek(
        Form4->proved(texts::encryptingCaption,
                      uloha(Direction::Encrypt, encryptedFileName(nazevSouboru), secretOf(heslo))));
}

// As zuno-cli's age path: FILE.age at the default work factor, the
// passphrase the typed text's UTF-8 bytes, as the age tool takes them; an
// empty one is refused.
void TForm1::sifrujDoAge() {
    if (!overHesla(true) || !souborVybran()) {
        return;
    }
    if (heslo.empty()) {
        chyba(texts::emptyPassword, texts::passwordCheck);
        return;
    }
    ukazVysledek(
        Form4->proved(texts::encryptingCaption,
                      uloha(Direction::Encrypt, age::ageFileName(nazevSouboru), secretOf(heslo))));
}

// FILE.age for the remembered recipients: no password is asked for, but
// the fields are checked as always (empty ones pass). A key the settings
// file holds that no longer reads is named, as is a mix of kinds.
void TForm1::sifrujProKlice() {
    if (!overHesla(true) || !souborVybran()) {
        return;
    }
    if (nastaveni.recipients.empty()) {
        JobResult none;
        none.status = RunStatus::NoRecipients;
        ukazVysledek(none);
        return;
    }
    age::Recipients recipients;
    for (const String& text : nastaveni.recipients) {
        RecipientCheck check = checkRecipient(text);
        if (!check.recipient) {
            chyba(check.message, texts::keyError);
            return;
        }
        recipients.push_back(std::move(check.recipient));
    }
    if (const auto mixed = mixedKindsProblem(recipients)) {
        chyba(*mixed, texts::keyError);
        return;
    }
    const Secret none;
    Job job = uloha(Direction::Encrypt, age::ageFileName(nazevSouboru), none);
    job.recipients = &recipients;
    ukazVysledek(Form4->proved(texts::encryptingCaption, job));
}

// The identities are read only for a file made for keys, which a run with
// the password tells at its header; a protected identity file takes the
// typed password. They are read in the run, as opening a sealed one costs
// its scrypt.
JobResult TForm1::desifrujKlici(Job job, const Secret& secret, const JobResult& proHeslo) {
    if (proHeslo.status != RunStatus::NotPassphrase || nastaveni.identities.empty()) {
        return proHeslo;
    }
    const std::vector<String> names = nastaveni.identities;
    age::Identities identities;
    String failedName;
    IdentityFileProblem problem;
    job.secret = nullptr;
    job.identities = &identities;
    JobResult result = Form4->proved(texts::decryptingCaption, job, [&] {
        for (const String& name : names) {
            problem = readIdentityFile(ByteString(name.begin(), name.end()), &secret, identities);
            if (problem.kind != IdentityFileProblem::None) {
                failedName = name;
                return false;
            }
        }
        return true;
    });
    if (problem.kind != IdentityFileProblem::None) {
        chyba(identityFileMessage(failedName, problem), texts::keyError);
        result.status = RunStatus::Cancelled; // told already
    }
    return result;
}

// The run tells an age file from a .kry by its first bytes; the typed
// texts are compared as they are, and a password that no .kry key can be
// made of is refused only once a .kry is met.
void TForm1::desifruj(TObject* /*Sender*/) {
    const HeslaSmazana smazat;
    if (!overHesla(true) || !souborVybran()) {
        return;
    }
    const Secret secret = secretOf(heslo);
    const Job job = uloha(Direction::Decrypt, decryptedFileName(nazevSouboru), secret);
    ukazVysledek(desifrujKlici(job, secret, Form4->proved(texts::decryptingCaption, job)));
}

// Nothing of the text touches the disk; the viewer wipes it when it hides.
void TForm1::zobrazDesifrovany(TObject* /*Sender*/) {
    const HeslaSmazana smazat;
    Form2->Visible = false;
    TextInMemory text(TMemo::kMemoCapacity);
    if (!desifrujDoPameti(text)) {
        return;
    }
    Form2->Caption = String(texts::viewerDecryptedPrefix) + aktualniSoubor;
    Form2->desifrovano = true;
    Form2->Visible = true;
    Form2->Memo1->Text.force(memoTextFromBytes(text.view()));
}

bool TForm1::desifrujDoPameti(TextInMemory& text) {
    if (!overHesla(true) || !souborVybran()) {
        return false;
    }
    const Secret secret = secretOf(heslo);
    Job job = uloha(Direction::Decrypt, {}, secret);
    job.ends.sink = &text;
    const JobResult result =
        desifrujKlici(job, secret, Form4->proved(texts::decryptingCaption, job));
    if (text.tooLarge()) {
        chyba(texts::tooLargeToShow, texts::fileError);
        return false;
    }
    ukazVysledek(result);
    return result.kept();
}

void TForm1::zvolFormat(TObject* Sender) {
    nastaveni.format = Sender == ifrovatdoformtuagesilnochrana1 ? WrittenFormat::Age
                       : Sender == ifrovatproklepjemcage1       ? WrittenFormat::Keys
                                                                : WrittenFormat::Kry;
    ukazFormat();
    saveSettings(nastaveni);
}

void TForm1::ukazFormat() {
    ifrovatdoformtuagesilnochrana1->Checked = nastaveni.format == WrittenFormat::Age;
    ifrovatdoformtukryprostarverzeslabochrana1->Checked = nastaveni.format == WrittenFormat::Kry;
    ifrovatproklepjemcage1->Checked = nastaveni.format == WrittenFormat::Keys;
    FormatLabel->Caption = formatIndicator(nastaveni.format);
}

String formatIndicator(WrittenFormat format) {
    switch (format) {
    case WrittenFormat::Age:
        return texts::formatAgeIndicator;
    case WrittenFormat::Kry:
        return texts::formatKryIndicator;
    case WrittenFormat::Keys:
        return texts::formatKeysIndicator;
    }
    return {};
}

void TForm1::otevriKlice(TObject* /*Sender*/) {
    Form5->ukazKlice();
    Form5->Visible = true;
}

void TForm1::Oprogramu1Click(TObject* /*Sender*/) {
    Form3->Visible = true;
}

void TForm1::ZobrazObsah(TObject* /*Sender*/) {
    if (aktualniSoubor.empty()) {
        chyba(texts::noFileChosen, texts::error);
        return;
    }
    // The button works as a toggle: with the viewer open it closes it, whichever text it shows,
    // and a second click loads the file.
    if (Form2->Visible) {
        Form2->Close();
        return;
    }
    Form2->Caption = String(texts::viewerCaptionPrefix) + aktualniSoubor;
    Form2->Visible = true;
    // Loads the file as it lies on disk, without a password. desifrovano stays false, so hiding
    // the viewer does not wipe this text.
    Form2->Memo1->Lines->LoadFromFile(aktualniSoubor);
}
