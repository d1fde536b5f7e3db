// The keys window: the public keys the main window encrypts for, the
// user's identity files that open files made for his keys, and a new
// post-quantum key saved as zuno-cli's keygen writes it. What it holds is
// remembered in the settings at once.
#pragma once

#include "vcl/vcl.h"

class TForm5 : public vcl::TForm {
  public: // components, in their order of declaration
    vcl::TLabel* RecipientsLabel;
    vcl::TListBox* RecipientsList;
    vcl::TEdit* RecipientEdit;
    vcl::TButton* AddRecipientBtn;
    vcl::TButton* RemoveRecipientBtn;
    vcl::TButton* LoadRecipientsBtn;
    vcl::TLabel* IdentitiesLabel;
    vcl::TListBox* IdentitiesList;
    vcl::TButton* AddIdentityBtn;
    vcl::TButton* RemoveIdentityBtn;
    vcl::TButton* NewKeyBtn;
    vcl::TLabel* PublicKeyLabel;
    vcl::TEdit* PublicKeyEdit;
    vcl::TButton* CloseBtn;
    vcl::TOpenDialog* OpenKeyDialog;
    vcl::TSaveDialog* SaveKeyDialog;

    // event handlers
    void pridejPrijemce(vcl::TObject* Sender);
    void odeberPrijemce(vcl::TObject* Sender);
    void nactiPrijemce(vcl::TObject* Sender);
    void pridejIdentitu(vcl::TObject* Sender);
    void odeberIdentitu(vcl::TObject* Sender);
    void novyKlic(vcl::TObject* Sender);
    void zavri(vcl::TObject* Sender);

    // The lists as the settings hold them.
    void ukazKlice();

    explicit TForm5(vcl::TComponent* Owner);

  private:
    void chyba(const vcl::String& text);
    // Keeps the recipient's text once; false when it was there already.
    bool pridej(const vcl::String& recipient);
    void zapamatuj();
};

extern TForm5* Form5;
