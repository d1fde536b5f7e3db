// The main window: choose a file, type the password twice, encrypt or
// decrypt it, open the viewer or the About window, end the program. The
// handlers share their state through the globals of this unit.
#pragma once

#include "byte_string.h"
#include "vcl.h"

using namespace vcl;

class TForm1 : public TForm {
  public: // components, in their order of declaration
    TImage* Image1;
    TBevel* Bevel1;
    TBevel* Bevel2;
    TLabel* Label1;
    TLabel* FileLabel;
    TButton* EncryptBtn;
    TButton* DecryptBtn;
    TLabel* Label3;
    TButton* OpenFileBtn;
    TOpenDialog* OpenFileDialog;
    TBevel* Bevel3;
    TEdit* PasswordEdit;
    TEdit* ConfirmEdit;
    TLabel* PasswordLabel;
    TLabel* ConfirmLabel;
    TMainMenu* MainMenu1;
    TMenuItem* Soubor1;
    TMenuItem* Otevt1;
    TMenuItem* Konec1;
    TMenuItem* Npovda1;
    TMenuItem* Oprogramu1;
    TMenuItem* N1;
    TButton* CloseButton;
    TButton* Button1;

    // event handlers
    void otevri(TObject* Sender);
    void sifruj(TObject* Sender);
    void desifruj(TObject* Sender);
    void konec(TObject* Sender);
    void Oprogramu1Click(TObject* Sender);
    void ZobrazObsah(TObject* Sender);

  private:
    bool overHesla();
    ByteString vytvorKlic(ByteString password);
    // No file chosen yet: says so and returns false.
    bool souborVybran();
    void chyba(const String& text, const String& caption);

  public:
    explicit TForm1(TComponent* Owner);
};

extern TForm1* Form1;

extern String aktualniSoubor;
extern String heslo;
extern String potvrzeni;
extern ByteString hesloStr;
extern ByteString potvrzeniStr;
extern ByteString nazevSouboru;
extern ByteString overeneHeslo;
