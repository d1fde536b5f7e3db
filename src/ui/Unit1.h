// The main window: choose a file, type the password twice, encrypt or
// decrypt it, open the viewer or the About window, end the program. The
// handlers share their state through the globals of this unit.
#pragma once

#include "crypto/byte_string.h"
#include "job/job.h"
#include "ui/settings.h"
#include "ui/text_in_memory.h"
#include "vcl/vcl.h"

class TForm1 : public vcl::TForm {
  public: // components, in their order of declaration
    vcl::TImage* Image1;
    vcl::TBevel* Bevel1;
    vcl::TBevel* Bevel2;
    vcl::TLabel* Label1;
    vcl::TLabel* FileLabel;
    vcl::TButton* EncryptBtn;
    vcl::TButton* DecryptBtn;
    vcl::TLabel* Label3;
    vcl::TButton* OpenFileBtn;
    vcl::TOpenDialog* OpenFileDialog;
    vcl::TBevel* Bevel3;
    vcl::TEdit* PasswordEdit;
    vcl::TEdit* ConfirmEdit;
    vcl::TLabel* PasswordLabel;
    vcl::TLabel* ConfirmLabel;
    vcl::TMainMenu* MainMenu1;
    vcl::TMenuItem* Soubor1;
    vcl::TMenuItem* Otevt1;
    vcl::TMenuItem* Konec1;
    vcl::TMenuItem* Npovda1;
    vcl::TMenuItem* Oprogramu1;
    vcl::TMenuItem* N1;
    vcl::TButton* CloseButton;
    vcl::TButton* Button1;
    vcl::TMenuItem* N2;
    vcl::TMenuItem* ifrovatdoformtuagesilnochrana1;
    vcl::TMenuItem* ifrovatdoformtukryprostarverzeslabochrana1;
    vcl::TMenuItem* Zobrazitdeifrovantext1;
    vcl::TMenuItem* ifrovatproklepjemcage1;
    vcl::TMenuItem* Kle1;
    vcl::TLabel* FormatLabel;

    // event handlers
    void otevri(vcl::TObject* Sender);
    void sifruj(vcl::TObject* Sender);
    void desifruj(vcl::TObject* Sender);
    void konec(vcl::TObject* Sender);
    void Oprogramu1Click(vcl::TObject* Sender);
    void ZobrazObsah(vcl::TObject* Sender);
    void zvolFormat(vcl::TObject* Sender);
    void zobrazDesifrovany(vcl::TObject* Sender);
    void otevriKlice(vcl::TObject* Sender);

    // The format menu's dot and FormatLabel's words where nastaveni.format
    // says.
    void ukazFormat();
    // Files dropped onto the window: the first is taken as a name confirmed
    // in the open dialog (a folder never arrives here).
    void pretazeni(vcl::TObject* Sender, const std::vector<vcl::String>& soubory);

  private:
    // For age the typed texts are compared and kept as they are (UTF-8),
    // any letter allowed; for .kry as Windows-1250 bytes.
    bool overHesla(bool proAge = false);
    void sifrujDoAge();
    void sifrujProKlice();
    // A file made for keys, after the password run said so: the run again
    // with the remembered identity files.
    JobResult desifrujKlici(Job job, const Secret& secret, const JobResult& proHeslo);
    // The chosen file decrypted into text, as "Dešifrování" would decrypt
    // it; false after a message that leaves nothing to show.
    bool desifrujDoPameti(ui::TextInMemory& text);
    // The secret is the one copy of the password the run holds.
    Job uloha(Direction direction, ByteString output, const Secret& secret);
    void ukazVysledek(const JobResult& result);
    // No file chosen yet: says so and returns false.
    bool souborVybran();
    void chyba(const vcl::String& text, const vcl::String& caption);
    // The chosen file's folder is where the open dialog starts next run.
    void zapamatujSlozku();

  public:
    explicit TForm1(vcl::TComponent* Owner);
};

extern TForm1* Form1;

// FormatLabel's words for a format.
vcl::String formatIndicator(WrittenFormat format);

extern vcl::String aktualniSoubor;
extern vcl::String heslo;
extern vcl::String potvrzeni;
extern ByteString hesloStr;
extern ByteString potvrzeniStr;
extern ByteString nazevSouboru;
extern ByteString overeneHeslo;
// Loaded at start-up; saved when the user changes what it holds.
extern Settings nastaveni;
