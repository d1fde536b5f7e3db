// The contents viewer: the chosen file's text in a memo, shown and hidden
// from the main window.
#pragma once

#include "vcl/vcl.h"

class TForm2 : public vcl::TForm {
  public:
    vcl::TMemo* Memo1;
    vcl::TButton* Button1;

    void ZavritObsah(vcl::TObject* Sender);
    void FormHide(vcl::TObject* Sender);

    // The memo holds a decrypted text, wiped when the viewer hides.
    bool desifrovano = false;

    explicit TForm2(vcl::TComponent* Owner);
};

extern TForm2* Form2;
