// A form with the layer's controls that the program's own windows do not
// show yet, for the drivers' and backends' tests: a list box that notes
// its clicks, a read-only edit, an edit to type in and a save dialog.
#pragma once

#include "vcl/vcl.h"

#include <vector>

class WidgetsForm : public vcl::TForm {
  public:
    explicit WidgetsForm(vcl::TComponent* owner) : TForm(owner) {
        using namespace vcl;
        Name = "Widgets";
        Caption.store("Widgets");
        BorderStyle = bsSingle;
        ClientWidth = 300;
        ClientHeight = 200;
        List = create<TListBox>(this, "List");
        List->SetBounds(8, 8, 200, 95);
        List->TabOrder = 0;
        List->Items->Add("age1first");
        List->Items->Add("klíč");
        List->OnClick = TNotifyEvent(this, &WidgetsForm::listClick);
        Key = create<TEdit>(this, "Key");
        Key->SetBounds(8, 112, 280, 21);
        Key->TabOrder = 1;
        Key->Text.store("age1pq1public");
        Key->ReadOnly.store(true);
        Typed = create<TEdit>(this, "Typed");
        Typed->SetBounds(8, 144, 280, 21);
        Typed->TabOrder = 2;
        Save = create<TSaveDialog>(this, "SaveDialog1");
        Save->Filter = "Text (*.txt)|*.txt|All (*.*)|*.*";
        Save->Options |= ofOverwritePrompt;
    }

    // Shown on top of the running program's windows.
    static WidgetsForm* open() {
        WidgetsForm* form = nullptr;
        vcl::Application->CreateForm(form);
        form->Visible = true;
        return form;
    }

    void listClick(vcl::TObject*) { clicks.push_back(List->ItemIndex); }

    vcl::TListBox* List = nullptr;
    vcl::TEdit* Key = nullptr;
    vcl::TEdit* Typed = nullptr;
    vcl::TSaveDialog* Save = nullptr;
    std::vector<int> clicks; // ItemIndex at each OnClick
};
