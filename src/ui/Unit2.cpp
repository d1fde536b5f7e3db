/*
 * Shows text in a memo that Form1 fills, and clears it on hiding if it was decrypted. Form1 sets
 * desifrovano before showing such text; closing or hiding the window then leads to FormHide.
 */
#include "ui/Unit2.h"

#include "ui/texts.h"

using namespace ui;
using namespace vcl;

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* Owner) : TForm(Owner) {
    Name = "Form2";
    Caption.store(texts::form2Caption);
    SetBounds(283, 128, 530, 418);
    BorderStyle = bsSizeable;
    BorderIcons = biSystemMenu | biMinimize | biMaximize;

    Memo1 = create<TMemo>(this, "Memo1");
    Memo1->SetBounds(8, 8, 505, 345);
    Memo1->Text.store(texts::memo1);
    Memo1->ScrollBars = ssVertical;
    Memo1->WordWrap = true;
    Memo1->TabOrder.store(0);

    Button1 = create<TButton>(this, "Button1");
    Button1->SetBounds(224, 360, 75, 25);
    Button1->Caption.store(texts::closeWindow);
    Button1->TabOrder.store(1);
    Button1->OnClick = TNotifyEvent(this, &TForm2::ZavritObsah);
    OnHide = TNotifyEvent(this, &TForm2::FormHide);
}

// Resetting the flag keeps a plain file shown next from being treated as decrypted text.
void TForm2::FormHide(TObject* /*Sender*/) {
    if (desifrovano) {
        Memo1->Lines->Wipe();
        desifrovano = false;
    }
}

void TForm2::ZavritObsah(TObject* /*Sender*/) {
    Form2->Close();
}
