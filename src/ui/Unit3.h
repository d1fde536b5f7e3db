// The About window: one picture that tells about the program.
#pragma once

#include "vcl.h"

using namespace vcl;

class TForm3 : public TForm {
  public:
    TButton* Button1;
    TImage* Image1;

    void ZavritOProgramu(TObject* Sender);

    explicit TForm3(TComponent* Owner);
};

extern TForm3* Form3;
