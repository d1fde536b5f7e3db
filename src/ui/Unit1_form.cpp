// The main window's designed state: every control, the menu and the dialog.
#include "ui/Unit1.h"
#include "ui/texts.h"

using namespace ui;
using namespace vcl;

namespace {
// parent nullptr: inserted later.
TMenuItem* menuItem(TForm* form, const char* name, TMenuItem* parent, const String& caption) {
    // The item's owner is the form, but it shows in a menu only once a parent holds it. With a
    // parent it is appended here, so the order of calls is the order in the menu; with nullptr the
    // caller must Insert it itself.
    TMenuItem* item = create<TMenuItem>(form, name);
    item->Caption.store(caption);
    if (parent) {
        parent->Add(item);
    }
    return item;
}

// One of the formats of encryption, a radio item of group 1.
TMenuItem* formatItem(TForm1* form, const char* name, const String& caption) {
    TMenuItem* item = menuItem(form, name, nullptr, caption);
    // One group makes the three format items alternatives of each other. The dot follows
    // nastaveni.format through ukazFormat, which sets Checked on each of them.
    item->RadioItem = true;
    item->GroupIndex = 1;
    // All the format items share this handler, which tells them apart by comparing Sender with the
    // form's fields; a Sender it does not recognise counts as Kry.
    item->OnClick = TNotifyEvent(form, &TForm1::zvolFormat);
    return item;
}

// Buttons and password fields draw their tabOrder from one sequence, 0 to 6 over the whole window,
// so a new control in the middle means renumbering those after it.
TButton* button(TForm* form, const char* name, int tabOrder, const String& caption) {
    TButton* btn = create<TButton>(form, name);
    btn->Caption.store(caption);
    btn->TabOrder.store(tabOrder);
    return btn;
}

TLabel* label(TForm* form, const char* name, const String& caption) {
    TLabel* lbl = create<TLabel>(form, name);
    lbl->Caption.store(caption);
    return lbl;
}

TEdit* passwordEdit(TForm* form, const char* name, int tabOrder) {
    TEdit* edit = create<TEdit>(form, name);
    // Masks only what is drawn: overHesla still reads the typed characters from Text.
    edit->PasswordChar = '*';
    edit->TabOrder.store(tabOrder);
    return edit;
}
} // namespace

// Every component pointer is unset until its line here has run, so a control must be created
// before anything uses it. The start-up code calls ukazFormat right after the windows exist, which
// needs the three format items and FormatLabel.
TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    Name = "Form1";
    Caption.store(texts::form1Caption);
    // Gives the position only; the size comes from the client width and height below, which the
    // controls' coordinates are laid out against.
    SetBounds(290, 174, 0, 0);
    ClientWidth = 453;
    ClientHeight = 264;
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu | biMinimize;

    Image1 = create<TImage>(this, "Image1");
    Image1->SetBounds(21, 16, 125, 132);
    Image1->AutoSize = true;
    Image1->Center = true;
    Image1->Picture = {"emblem", 125, 132, 24};
    Bevel1 = create<TBevel>(this, "Bevel1");
    Bevel1->SetBounds(8, 0, 153, 161);
    Bevel2 = create<TBevel>(this, "Bevel2");
    Bevel2->SetBounds(184, 0, 257, 161);
    Label1 = label(this, "Label1", texts::label1);
    Label1->SetBounds(200, 48, 77, 13);
    // Empty until a file is chosen: otevri, pretazeni and the command line each put the full path
    // here, and WordWrap lets a long one take several lines.
    FileLabel = label(this, "FileLabel", "");
    FileLabel->SetBounds(203, 72, 3, 13);
    FileLabel->ParentFont = false;
    FileLabel->Font.Color = clRed;
    FileLabel->WordWrap = true;
    Label3 = label(this, "Label3", texts::label3);
    Label3->SetBounds(200, 8, 223, 20);
    Label3->ParentFont = false;
    // A negative height measures the characters themselves, without the internal leading: here 16
    // pixels.
    Label3->Font.Height = -16;
    Bevel3 = create<TBevel>(this, "Bevel3");
    Bevel3->SetBounds(184, 168, 257, 89);
    PasswordLabel = label(this, "PasswordLabel", texts::passwordLabel);
    PasswordLabel->SetBounds(200, 168, 30, 13);
    ConfirmLabel = label(this, "ConfirmLabel", texts::confirmLabel);
    ConfirmLabel->SetBounds(200, 208, 76, 13);

    EncryptBtn = button(this, "EncryptBtn", 0, texts::encryptBtn);
    EncryptBtn->SetBounds(200, 120, 105, 33);
    EncryptBtn->Hint.store(texts::encryptHint);
    EncryptBtn->ShowHint = true;
    EncryptBtn->OnClick = TNotifyEvent(this, &TForm1::sifruj);
    DecryptBtn = button(this, "DecryptBtn", 1, texts::decryptBtn);
    DecryptBtn->SetBounds(320, 120, 105, 33);
    DecryptBtn->Hint.store(texts::decryptHint);
    DecryptBtn->ShowHint = true;
    DecryptBtn->OnClick = TNotifyEvent(this, &TForm1::desifruj);
    OpenFileBtn = button(this, "OpenFileBtn", 2, texts::openFileBtn);
    OpenFileBtn->SetBounds(320, 40, 105, 25);
    OpenFileBtn->OnClick = TNotifyEvent(this, &TForm1::otevri);
    PasswordEdit = passwordEdit(this, "PasswordEdit", 3);
    PasswordEdit->SetBounds(200, 184, 225, 21);
    ConfirmEdit = passwordEdit(this, "ConfirmEdit", 4);
    ConfirmEdit->SetBounds(200, 224, 225, 21);
    CloseButton = button(this, "CloseButton", 5, texts::closeButton);
    CloseButton->SetBounds(40, 216, 97, 25);
    CloseButton->OnClick = TNotifyEvent(this, &TForm1::konec);
    Button1 = button(this, "Button1", 6, texts::contentsButton);
    Button1->SetBounds(40, 184, 97, 25);
    Button1->OnClick = TNotifyEvent(this, &TForm1::ZobrazObsah);

    // The start-up code sets InitialDir from the settings. FileName is also written for a dropped
    // or command-line file, so the dialog next opens with that file.
    OpenFileDialog = create<TOpenDialog>(this, "OpenFileDialog");
    OpenFileDialog->Filter = texts::filter;

    MainMenu1 = create<TMainMenu>(this, "MainMenu1");
    Soubor1 = menuItem(this, "Soubor1", MainMenu1->Items, texts::menuFile);
    Otevt1 = menuItem(this, "Otevt1", Soubor1, texts::menuOpen);
    Otevt1->ShortCut = scCtrl | 'O';
    Otevt1->OnClick = TNotifyEvent(this, &TForm1::otevri);
    N1 = menuItem(this, "N1", Soubor1, texts::menuLine);
    Konec1 = menuItem(this, "Konec1", Soubor1, texts::menuClose);
    Konec1->ShortCut = scAlt | keyF4;
    Konec1->OnClick = TNotifyEvent(this, &TForm1::konec);
    Npovda1 = menuItem(this, "Npovda1", MainMenu1->Items, texts::menuHelp);
    Oprogramu1 = menuItem(this, "Oprogramu1", Npovda1, texts::menuAbout);
    Oprogramu1->OnClick = TNotifyEvent(this, &TForm1::Oprogramu1Click);
    Menu = MainMenu1;

    // Added to the design: the format of encryption, after "Otevřít".
    N2 = menuItem(this, "N2", nullptr, texts::menuLine);
    // Both are made without a parent, because appending would put them after "Konec1"; the Insert
    // calls below place them.
    ifrovatdoformtuagesilnochrana1 =
        formatItem(this, "ifrovatdoformtuagesilnochrana1", texts::menuFormatAge);
    ifrovatdoformtukryprostarverzeslabochrana1 =
        formatItem(this, "ifrovatdoformtukryprostarverzeslabochrana1", texts::menuFormatKry);
    // And the decrypted text shown without a file, after it.
    Zobrazitdeifrovantext1 =
        menuItem(this, "Zobrazitdeifrovantext1", nullptr, texts::menuShowDecrypted);
    Zobrazitdeifrovantext1->ShortCut = scCtrl | 'D';
    Zobrazitdeifrovantext1->OnClick = TNotifyEvent(this, &TForm1::zobrazDesifrovany);
    // Soubor1 holds Otevt1, N1 and Konec1 at 0, 1 and 2. Each index counts the items inserted
    // before it, so these calls must stay in ascending order; after the four, N1 has moved to 5
    // and Konec1 to 6.
    Soubor1->Insert(1, Zobrazitdeifrovantext1);
    Soubor1->Insert(2, N2);
    Soubor1->Insert(3, ifrovatdoformtuagesilnochrana1);
    Soubor1->Insert(4, ifrovatdoformtukryprostarverzeslabochrana1);
    // And the third format, for the keys that the keys window keeps.
    ifrovatproklepjemcage1 = formatItem(this, "ifrovatproklepjemcage1", texts::menuFormatKeys);
    Kle1 = menuItem(this, "Kle1", nullptr, texts::menuKeys);
    Kle1->OnClick = TNotifyEvent(this, &TForm1::otevriKlice);
    // Index 5 is where N1 stands by now, so the third format lands right after the other two and
    // Kle1 after it, leaving N1 at 7 and Konec1 at 8.
    Soubor1->Insert(5, ifrovatproklepjemcage1);
    Soubor1->Insert(6, Kle1);
    // The format encryption writes, in the file group between its title
    // and "Aktuální soubor:", so that no choice passes unseen.
    FormatLabel = label(this, "FormatLabel", formatIndicator(WrittenFormat::Age));
    // The fixed width ends at 200 + 237 = 437, inside Bevel2's right edge at 184 + 257 = 441. The
    // age wording is only a start value: ukazFormat replaces it once the settings are loaded.
    FormatLabel->SetBounds(200, 28, 237, 13);
    FormatLabel->AutoSize = false;

    // pretazeni takes soubory.front(), so the list must hold at least one name when this is
    // called.
    OnDropFiles = [this](TObject* Sender, const std::vector<String>& soubory) {
        pretazeni(Sender, soubory);
    };
}
