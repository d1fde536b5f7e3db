#include "ui/Unit1.h"

#include "age/age_file.h"
#include "crypto/secret_bytes.h"
#include "kry/decrypt.h"
#include "kry/encrypt.h"
#include "kry/password_digest.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/messages.h"
#include "ui/texts.h"

using namespace ui;
using namespace vcl;

TForm1* Form1 = nullptr;

String aktualniSoubor;
String heslo;
String potvrzeni;
ByteString hesloStr;
ByteString potvrzeniStr;
ByteString nazevSouboru;
ByteString overeneHeslo;
Settings nastaveni;

namespace {

// The password's derived copies go once a command ends, whichever way it
// ends; the edit fields keep their text, as designed.
struct HeslaSmazana {
    HeslaSmazana() = default;
    HeslaSmazana(const HeslaSmazana&) = delete;
    HeslaSmazana& operator=(const HeslaSmazana&) = delete;
    ~HeslaSmazana() {
        wipeString(hesloStr);
        wipeString(potvrzeniStr);
        wipeString(overeneHeslo);
    }
};

} // namespace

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
    OpenFileDialog->FileName = soubory.front();
    aktualniSoubor = OpenFileDialog->FileName;
    zapamatujSlozku();
    FileLabel->Caption = aktualniSoubor;
    nazevSouboru = ByteString(aktualniSoubor.data(), aktualniSoubor.size());
}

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
        overeneHeslo = hesloStr;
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
    overeneHeslo = hesloStr;
    return true;
}

ByteString TForm1::vytvorKlic(ByteString password) {
    ByteString key = passwordDigest(password);
    wipeString(password);
    return key;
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
    if (nastaveni.format == EncryptFormat::Age) {
        sifrujDoAge();
        return;
    }
    if (!overHesla() || !souborVybran()) {
        return;
    }
    const auto encrypt =
        Form4->proved<CEncrypt>(texts::encryptingCaption, vytvorKlic(overeneHeslo), nazevSouboru);
    if (const auto message = encryptMessage(encrypt->status, encrypt->failure)) {
        chyba(message->text, message->caption);
    }
}

// As zuno-cli's age path: FILE.age at the default work factor, the
// passphrase the typed text's UTF-8 bytes, as the age tool takes them; an
// empty one is refused.
void TForm1::sifrujDoAge() {
    if (!overHesla(true) || !souborVybran()) {
        return;
    }
    if (overeneHeslo.empty()) {
        chyba(texts::emptyPassword, texts::passwordCheck);
        return;
    }
    const auto encrypt = Form4->proved<age::CAgeEncrypt>(texts::encryptingCaption, overeneHeslo,
                                                         nazevSouboru, age::AgeOptions{});
    if (const auto message = ageEncryptMessage(encrypt->status, encrypt->failure)) {
        chyba(message->text, message->caption);
    }
}

void TForm1::desifruj(TObject* /*Sender*/) {
    const HeslaSmazana smazat;
    // An age file is told by its first bytes; its passphrase is the typed
    // text as it is, UTF-8, the way the age tool takes it.
    const bool proAge = age::isAgeFile(nazevSouboru);
    if (!overHesla(proAge) || !souborVybran()) {
        return;
    }
    if (proAge) {
        const auto decrypt =
            Form4->proved<age::CAgeDecrypt>(texts::decryptingCaption, overeneHeslo, nazevSouboru);
        if (const auto message = ageDecryptMessage(decrypt->status, decrypt->failure)) {
            chyba(message->text, message->caption);
        }
        return;
    }
    const auto decrypt =
        Form4->proved<CDecrypt>(texts::decryptingCaption, vytvorKlic(overeneHeslo), nazevSouboru);
    if (const auto message = decryptMessage(decrypt->status, decrypt->failure)) {
        chyba(message->text, message->caption);
    }
}

// Nothing of the text touches the disk; the viewer wipes it when it hides.
void TForm1::zobrazDesifrovany(TObject* /*Sender*/) {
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
    const bool proAge = age::isAgeFile(nazevSouboru);
    if (!overHesla(proAge) || !souborVybran()) {
        return false;
    }
    std::optional<Message> message;
    bool kept = false;
    if (proAge) {
        const auto decrypt = Form4->proved<age::CAgeDecrypt>(texts::decryptingCaption, overeneHeslo,
                                                             nazevSouboru, text);
        message = ageDecryptMessage(decrypt->status, decrypt->failure);
        kept = decrypt->status == age::AgeOk;
    } else {
        const auto decrypt = Form4->proved<CDecrypt>(texts::decryptingCaption,
                                                     vytvorKlic(overeneHeslo), nazevSouboru, text);
        message = decryptMessage(decrypt->status, decrypt->failure);
        kept = decrypt->status == DecryptOk || decrypt->status == DecryptIncomplete;
    }
    if (text.tooLarge()) {
        chyba(texts::tooLargeToShow, texts::fileError);
        return false;
    }
    if (message) {
        chyba(message->text, message->caption);
    }
    return kept;
}

void TForm1::zvolFormat(TObject* Sender) {
    nastaveni.format =
        Sender == ifrovatdoformtuagesilnochrana1 ? EncryptFormat::Age : EncryptFormat::Kry;
    ukazFormat();
    saveSettings(nastaveni);
}

void TForm1::ukazFormat() {
    const bool age = nastaveni.format == EncryptFormat::Age;
    ifrovatdoformtuagesilnochrana1->Checked = age;
    ifrovatdoformtukryprostarverzeslabochrana1->Checked = !age;
}

void TForm1::Oprogramu1Click(TObject* /*Sender*/) {
    Form3->Visible = true;
}

void TForm1::ZobrazObsah(TObject* /*Sender*/) {
    if (aktualniSoubor.empty()) {
        chyba(texts::noFileChosen, texts::error);
        return;
    }
    if (Form2->Visible) {
        Form2->Close();
        return;
    }
    Form2->Caption = String(texts::viewerCaptionPrefix) + aktualniSoubor;
    Form2->Visible = true;
    Form2->Memo1->Lines->LoadFromFile(aktualniSoubor);
}
