// The keys window's designed state: its lists, edits, buttons and dialogs.
#include "ui/Unit5.h"
#include "ui/texts.h"

using namespace ui;
using namespace vcl;

namespace {
// handler is a member of TForm5, so form must be the keys window itself, while label and listBox
// take any TForm. The button is created with the form as its owner, and a click calls handler on
// that form.
TButton* button(TForm5* form, const char* name, int tabOrder, const String& caption,
                void (TForm5::*handler)(TObject*)) {
    TButton* btn = create<TButton>(form, name);
    btn->Caption.store(caption);
    // store() sets the value without pushing it to a backend, which builds the window from this
    // state when it realises the form.
    btn->TabOrder.store(tabOrder);
    btn->OnClick = TNotifyEvent(form, handler);
    return btn;
}

TLabel* label(TForm* form, const char* name, const String& caption) {
    TLabel* lbl = create<TLabel>(form, name);
    lbl->Caption.store(caption);
    return lbl;
}

TListBox* listBox(TForm* form, const char* name, int tabOrder) {
    TListBox* list = create<TListBox>(form, name);
    list->TabOrder.store(tabOrder);
    return list;
}
} // namespace

// Everything here is model state, set before a backend realises the form. Tab orders run from 0 to
// 10 down the window without a gap, so a control put in between shifts all later ones.
TForm5::TForm5(TComponent* Owner) : TForm(Owner) {
    Name = "Form5";
    Caption.store(texts::form5Caption);
    // Gives the position only; the size comes from the client width and height that follow.
    SetBounds(250, 150, 0, 0);
    ClientWidth = 433;
    ClientHeight = 368;
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;

    RecipientsLabel = label(this, "RecipientsLabel", texts::recipientsLabel);
    // The rows share a margin of 8: 8 + 417 = 425, which leaves 8 of the client width of 433 on
    // the right.
    RecipientsLabel->SetBounds(8, 8, 417, 13);
    RecipientsList = listBox(this, "RecipientsList", 0);
    RecipientsList->SetBounds(8, 24, 417, 69);
    RecipientEdit = create<TEdit>(this, "RecipientEdit");
    RecipientEdit->SetBounds(8, 102, 249, 21);
    RecipientEdit->TabOrder.store(1);
    AddRecipientBtn =
        button(this, "AddRecipientBtn", 2, texts::addRecipientBtn, &TForm5::pridejPrijemce);
    AddRecipientBtn->SetBounds(264, 100, 75, 25);
    RemoveRecipientBtn =
        button(this, "RemoveRecipientBtn", 3, texts::removeRecipientBtn, &TForm5::odeberPrijemce);
    // Ends at 344 + 81 = 425, flush with the list above.
    RemoveRecipientBtn->SetBounds(344, 100, 81, 25);
    LoadRecipientsBtn =
        button(this, "LoadRecipientsBtn", 4, texts::loadRecipientsBtn, &TForm5::nactiPrijemce);
    LoadRecipientsBtn->SetBounds(8, 132, 145, 25);

    IdentitiesLabel = label(this, "IdentitiesLabel", texts::identitiesLabel);
    IdentitiesLabel->SetBounds(8, 172, 417, 13);
    IdentitiesList = listBox(this, "IdentitiesList", 5);
    IdentitiesList->SetBounds(8, 188, 417, 56);
    AddIdentityBtn =
        button(this, "AddIdentityBtn", 6, texts::addIdentityBtn, &TForm5::pridejIdentitu);
    AddIdentityBtn->SetBounds(8, 252, 113, 25);
    RemoveIdentityBtn =
        button(this, "RemoveIdentityBtn", 7, texts::removeIdentityBtn, &TForm5::odeberIdentitu);
    RemoveIdentityBtn->SetBounds(128, 252, 81, 25);
    NewKeyBtn = button(this, "NewKeyBtn", 8, texts::newKeyBtn, &TForm5::novyKlic);
    NewKeyBtn->SetBounds(280, 252, 145, 25);

    PublicKeyLabel = label(this, "PublicKeyLabel", texts::publicKeyLabel);
    PublicKeyLabel->SetBounds(8, 288, 417, 13);
    PublicKeyEdit = create<TEdit>(this, "PublicKeyEdit");
    PublicKeyEdit->SetBounds(8, 304, 417, 21);
    // The key can be selected and copied but not edited.
    PublicKeyEdit->ReadOnly = true;
    PublicKeyEdit->TabOrder.store(9);

    CloseBtn = button(this, "CloseBtn", 10, texts::closeWindow, &TForm5::zavri);
    // Centred: (433 - 81) / 2 = 176.
    CloseBtn->SetBounds(176, 336, 81, 25);
    // Esc then acts as a click on this button and runs zavri.
    CloseBtn->Cancel = true;

    OpenKeyDialog = create<TOpenDialog>(this, "OpenKeyDialog");
    OpenKeyDialog->Filter = texts::keyFilter;
    // A key is never written over: the file must be new.
    SaveKeyDialog = create<TSaveDialog>(this, "SaveKeyDialog");
    SaveKeyDialog->Filter = texts::keyFilter;
    // Added to a name typed without an extension; it is written without the dot.
    SaveKeyDialog->DefaultExt = "txt";
}
