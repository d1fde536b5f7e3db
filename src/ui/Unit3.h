// The About window: one picture that tells about the program.
#pragma once

#include "vcl/vcl.h"

class TForm3 : public vcl::TForm {
  public:
    vcl::TButton* Button1;
    vcl::TImage* Image1;

    void ZavritOProgramu(vcl::TObject* Sender);

    explicit TForm3(vcl::TComponent* Owner);
};

extern TForm3* Form3;
