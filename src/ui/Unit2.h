// The contents viewer: the chosen file's text in a memo, shown and hidden
// from the main window.
#pragma once

#include "vcl.h"

using namespace vcl;

class TForm2 : public TForm {
  public:
    TMemo* Memo1;
    TButton* Button1;

    void ZavritObsah(TObject* Sender);

    explicit TForm2(TComponent* Owner);
};

extern TForm2* Form2;
