/*
 * Builds a fixed-size dialog with one picture and a button that closes it; Form1 shows it by
 * setting Visible.
 */
#include "ui/Unit3.h"

#include "ui/texts.h"

using namespace ui;
using namespace vcl;

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* Owner) : TForm(Owner) {
    Name = "Form3";
    Caption.store(texts::form3Caption);
    SetBounds(279, 238, 0, 0);
    // Must hold the controls below: the picture ends at 8 + 339 = 347 across, the button at 320 +
    // 25 = 345 down.
    ClientWidth = 353;
    ClientHeight = 349;
    BorderStyle = bsDialog;
    // As designed; a dialog frame shows no minimize box.
    BorderIcons = biSystemMenu | biMinimize;

    Image1 = create<TImage>(this, "Image1");
    Image1->SetBounds(8, 8, 339, 300);
    Image1->Picture = {"about", 338, 299, 24};

    Button1 = create<TButton>(this, "Button1");
    Button1->SetBounds(136, 320, 81, 25);
    Button1->Caption.store(texts::closeWindow);
    Button1->TabOrder.store(0);
    Button1->OnClick = TNotifyEvent(this, &TForm3::ZavritOProgramu);
}

void TForm3::ZavritOProgramu(TObject* /*Sender*/) {
    Form3->Close();
}
