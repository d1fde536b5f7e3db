// The three windows' designed state, property by property, against the
// tables the windows were designed from.
#include "support/private_settings.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <gtest/gtest.h>

#include <string>

using namespace vcl;

namespace {

// Starts the program once and compares its live components with the rows of kDesigned, each value
// written out as a string. For a row, property() finds the form and the component on the path,
// casts it to the known kinds and picks a format by the property's name; the small helpers flatten
// component lists, menus and fonts. The forms have to exist before a row is read, so the test runs
// zunoMain() first. A new check is a new row, and a new branch in property() if its property has
// no format yet.
std::string names(const std::vector<TComponent*>& components) {
    std::string list;
    for (const TComponent* component : components) {
        // The space goes before each name but the first, so Form3's two components give "Image1
        // Button1" with no blank at either end.
        if (!list.empty()) {
            list += ' ';
        }
        list += component->Name;
    }
    return list;
}

// Writes the children of item depth first, in the order of items(), and calls itself for each
// submenu; item itself is not written. A child is its name, its caption in brackets, then its
// shortcut and its own children if it has them. The help menu with its single item comes out as
// "Npovda1[&Nápověda](Oprogramu1[&O programu];);".
std::string menuTree(const TMenuItem* item) {
    std::string tree;
    for (const TMenuItem* child : item->items()) {
        tree += child->Name + "[" + displayUtf8(child->Caption) + "]";
        // A shortcut of 0 means none and leaves no "#" behind: Konec1 ends in "#32883", while Kle1
        // goes straight to its semicolon.
        if (child->ShortCut) {
            tree += '#';
            tree += std::to_string(child->ShortCut);
        }
        if (!child->items().empty()) {
            tree += '(';
            tree += menuTree(child);
            tree += ')';
        }
        // The semicolon ends every item instead of standing between items, so one also comes
        // before a closing parenthesis.
        tree += ";";
    }
    return tree;
}

// The order is name, height, colour, character set, style. "MS Sans Serif,-16,-2147483640,1,0" is
// therefore height -16, the window text colour, character set 1 and style 0.
std::string font(const TFont& f) {
    return f.Name + "," + std::to_string(f.Height) + "," + std::to_string(f.Color) + "," +
           std::to_string(f.Charset) + "," + std::to_string(f.Style);
}

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}

// One property of a form ("Form1") or of one of its components
// ("Form1.EncryptBtn"), written as the table writes it.
std::string property(const std::string& path, const std::string& name) {
    // "Form1.EncryptBtn" has its dot at 5, which gives the form "Form1" and the component
    // "EncryptBtn". Without a dot, find() returns npos and substr(0, npos) is the whole path, so
    // the form itself is the component.
    const size_t dot = path.find('.');
    auto* form = dynamic_cast<TForm*>(Application->FindComponent(path.substr(0, dot)));
    TComponent* component =
        dot == std::string::npos ? form : form->FindComponent(path.substr(dot + 1));
    // A name that is not found becomes a text no row expects, so the row fails with its path
    // shown.
    if (!component) {
        return "<missing>";
    }
    // A cast gives null when the component is not of that class, so the pointers tell its kind.
    // Forms go through control as well: the rows for the Bounds, Color and Font of Form1 depend on
    // a form being a TControl.
    auto* control = dynamic_cast<TControl*>(component);
    auto* asForm = dynamic_cast<TForm*>(component);
    auto* button = dynamic_cast<TButton*>(component);
    auto* label = dynamic_cast<TLabel*>(component);
    auto* edit = dynamic_cast<TEdit*>(component);
    auto* memo = dynamic_cast<TMemo*>(component);
    auto* image = dynamic_cast<TImage*>(component);
    auto* bevel = dynamic_cast<TBevel*>(component);
    auto* dialog = dynamic_cast<TOpenDialog*>(component);

    // The first cast that succeeds decides, so a class derived from another one in this chain
    // would have to be tested before its base.
    if (name == "Kind") {
        return asForm   ? "form"
               : button ? "button"
               : label  ? "label"
               : edit   ? "edit"
               : memo   ? "memo"
               : image  ? "image"
               : bevel  ? "bevel"
               : dialog ? "dialog"
                        : "other";
    }
    // Left and top, then width and height: "21,16 125x132" for Image1. A component that is no
    // control passes this branch by and ends as an unknown property.
    if (name == "Bounds" && control) {
        return std::to_string(control->Left) + "," + std::to_string(control->Top) + " " +
               std::to_string(control->Width) + "x" + std::to_string(control->Height);
    }
    // The table gives a form its size in one of two ways. Form1 has a client area of 453x264 and
    // outer bounds of 0x0, Form2 has bounds of 530x418 and a client area of 0x0.
    if (name == "Client" && asForm) {
        return std::to_string(asForm->ClientWidth) + "x" + std::to_string(asForm->ClientHeight);
    }
    // The label is the last resort and is not tested, so a Caption row must name a form, a button
    // or a label. The ampersand of an access key stays in the text.
    if (name == "Caption") {
        return displayUtf8(asForm   ? asForm->Caption.get()
                           : button ? button->Caption.get()
                                    : label->Caption.get());
    }
    // A row for Text must name a memo or an edit.
    if (name == "Text") {
        return displayUtf8(memo ? memo->Lines->Text() : edit->Text.get());
    }
    // The bar keeps the two parts apart when the hint is empty: OpenFileBtn gives "|no".
    if (name == "Hint") {
        return displayUtf8(control->Hint) + "|" + yesNo(control->ShowHint);
    }
    if (name == "TabOrder") {
        return std::to_string(control->TabOrder);
    }
    if (name == "Font") {
        return font(control->effectiveFont());
    }
    if (name == "Color") {
        return std::to_string(control->Color);
    }
    if (name == "Visible") {
        return yesNo(control->Visible);
    }
    // The icons are a sum of flags. Form1's "1/3" is a single border with system menu 1 and
    // minimize 2; Form2's "2/7" is sizeable and adds maximize 4.
    if (name == "Border") {
        return std::to_string(asForm->BorderStyle) + "/" + std::to_string(asForm->BorderIcons);
    }
    // The menu's name and a colon come before the tree of its root item; a form with no menu gives
    // "none".
    if (name == "Menu") {
        return asForm->Menu ? asForm->Menu->Name + ":" + menuTree(asForm->Menu->Items) : "none";
    }
    // The whole list is one string, so a component that is added, renamed or moved in the order
    // fails the row.
    if (name == "Components") {
        return names(component->components());
    }
    if (name == "Password") {
        return std::string(1, edit->PasswordChar) + "/" + std::to_string(edit->MaxLength);
    }
    if (name == "Label") {
        return "wrap " + yesNo(label->WordWrap) + " autosize " + yesNo(label->AutoSize);
    }
    if (name == "Picture") {
        const TPicture& p = image->Picture;
        // Resource name, then width, height and bits per pixel: "emblem 125x132x24".
        return p.ResourceName + " " + std::to_string(p.Width) + "x" + std::to_string(p.Height) +
               "x" + std::to_string(p.BitsPerPixel) + " autosize " + yesNo(image->AutoSize) +
               " center " + yesNo(image->Center) + " stretch " + yesNo(image->Stretch);
    }
    if (name == "Bevel") {
        return std::to_string(bevel->Shape) + "/" + std::to_string(bevel->Style);
    }
    if (name == "Memo") {
        return "scroll " + std::to_string(memo->ScrollBars) + " wrap " + yesNo(memo->WordWrap);
    }
    // The row for Form5.SaveKeyDialog comes here too, so a save dialog has to pass the cast to
    // TOpenDialog.
    if (name == "Filter") {
        return displayUtf8(dialog->Filter) + "#" + std::to_string(dialog->FilterIndex);
    }
    if (name == "Options") {
        // Four texts follow the number, each after a bar, so a dialog with all four empty still
        // ends in four bars.
        return std::to_string(dialog->Options) + "|" + dialog->FileName + "|" + dialog->InitialDir +
               "|" + dialog->DefaultExt + "|" + dialog->Title;
    }
    // A misspelt property name in a row ends here and fails the comparison instead of passing
    // unnoticed.
    return "<unknown property>";
}

struct Row {
    const char* path;
    const char* property;
    // Has to match the result of property() byte for byte, separators included.
    const char* expected;
};

// Colours: clBtnFace -2147483633, clWindowText -2147483640, clWindow
// -2147483643, clRed 255. Border styles: 1 single, 2 sizeable, 3 dialog;
// icons: 1 system menu, 2 minimize, 4 maximize.
const Row kDesigned[] = {
    {"Form1", "Caption", " ZUNO - Program pro šifrování souborů"},
    {"Form1", "Bounds", "290,174 0x0"},
    {"Form1", "Client", "453x264"},
    {"Form1", "Border", "1/3"},
    {"Form1", "Color", "-2147483633"},
    {"Form1", "Font", "MS Sans Serif,-11,-2147483640,1,0"},
    {"Form1", "Components",
     "Image1 Bevel1 Bevel2 Label1 FileLabel Label3 Bevel3 PasswordLabel ConfirmLabel EncryptBtn "
     "DecryptBtn OpenFileBtn PasswordEdit ConfirmEdit CloseButton Button1 OpenFileDialog "
     "MainMenu1 Soubor1 Otevt1 N1 Konec1 Npovda1 Oprogramu1 N2 ifrovatdoformtuagesilnochrana1 "
     "ifrovatdoformtukryprostarverzeslabochrana1 Zobrazitdeifrovantext1 ifrovatproklepjemcage1 "
     "Kle1 FormatLabel"},
    {"Form1", "Menu",
     "MainMenu1:Soubor1[&Soubor](Otevt1[&Otevřít]#16463;"
     "Zobrazitdeifrovantext1[&Zobrazit dešifrovaný text]#16452;N2[-];"
     "ifrovatdoformtuagesilnochrana1[Šifrovat do formátu &age (silná ochrana)];"
     "ifrovatdoformtukryprostarverzeslabochrana1[Šifrovat do formátu .kry (&pro starší verze, "
     "slabá ochrana)];ifrovatproklepjemcage1[Šifrovat pro &klíče příjemců (age)];"
     "Kle1[&Klíče…];N1[-];Konec1[&Konec]#32883;);"
     "Npovda1[&Nápověda](Oprogramu1[&O programu];);"},
    {"Form1.Image1", "Kind", "image"},
    {"Form1.Image1", "Bounds", "21,16 125x132"},
    {"Form1.Image1", "Picture", "emblem 125x132x24 autosize yes center yes stretch no"},
    {"Form1.Bevel1", "Bounds", "8,0 153x161"},
    {"Form1.Bevel1", "Bevel", "0/0"},
    {"Form1.Bevel2", "Bounds", "184,0 257x161"},
    {"Form1.Bevel2", "Bevel", "0/0"},
    {"Form1.Bevel3", "Bounds", "184,168 257x89"},
    {"Form1.Bevel3", "Bevel", "0/0"},
    {"Form1.Label1", "Bounds", "200,48 77x13"},
    {"Form1.Label1", "Caption", "Aktuální soubor:"},
    {"Form1.Label1", "Font", "MS Sans Serif,-11,-2147483640,1,0"},
    {"Form1.FileLabel", "Bounds", "203,72 3x13"},
    {"Form1.FileLabel", "Caption", ""},
    {"Form1.FileLabel", "Font", "MS Sans Serif,-11,255,1,0"},
    {"Form1.FileLabel", "Label", "wrap yes autosize yes"},
    {"Form1.Label3", "Bounds", "200,8 223x20"},
    {"Form1.Label3", "Caption", "Program pro šifrování souborů"},
    {"Form1.Label3", "Font", "MS Sans Serif,-16,-2147483640,1,0"},
    {"Form1.FormatLabel", "Bounds", "200,28 237x13"},
    {"Form1.FormatLabel", "Caption", "Formát: age (silná ochrana)"},
    {"Form1.FormatLabel", "Font", "MS Sans Serif,-11,-2147483640,1,0"},
    {"Form1.FormatLabel", "Label", "wrap no autosize no"},
    {"Form1.PasswordLabel", "Bounds", "200,168 30x13"},
    {"Form1.PasswordLabel", "Caption", "Heslo:"},
    {"Form1.ConfirmLabel", "Bounds", "200,208 76x13"},
    {"Form1.ConfirmLabel", "Caption", "Potvrzení hesla:"},
    {"Form1.EncryptBtn", "Bounds", "200,120 105x33"},
    {"Form1.EncryptBtn", "Caption", "&Šifrování"},
    {"Form1.EncryptBtn", "Hint", "Zašifruje načtený soubor po zadání hesla|yes"},
    {"Form1.EncryptBtn", "TabOrder", "0"},
    {"Form1.DecryptBtn", "Bounds", "320,120 105x33"},
    {"Form1.DecryptBtn", "Caption", "&Dešifrování"},
    {"Form1.DecryptBtn", "Hint",
     "Dešifruje zašifrovaný soubor po zadání hesla (potvrzení není požadováno)|yes"},
    {"Form1.DecryptBtn", "TabOrder", "1"},
    {"Form1.OpenFileBtn", "Bounds", "320,40 105x25"},
    {"Form1.OpenFileBtn", "Caption", "&Procházet ..."},
    {"Form1.OpenFileBtn", "Hint", "|no"},
    {"Form1.OpenFileBtn", "TabOrder", "2"},
    {"Form1.PasswordEdit", "Bounds", "200,184 225x21"},
    {"Form1.PasswordEdit", "Text", ""},
    {"Form1.PasswordEdit", "Password", "*/0"},
    {"Form1.PasswordEdit", "TabOrder", "3"},
    {"Form1.PasswordEdit", "Color", "-2147483643"},
    {"Form1.ConfirmEdit", "Bounds", "200,224 225x21"},
    {"Form1.ConfirmEdit", "Text", ""},
    {"Form1.ConfirmEdit", "Password", "*/0"},
    {"Form1.ConfirmEdit", "TabOrder", "4"},
    {"Form1.CloseButton", "Bounds", "40,216 97x25"},
    {"Form1.CloseButton", "Caption", "&Konec"},
    {"Form1.CloseButton", "TabOrder", "5"},
    {"Form1.Button1", "Bounds", "40,184 97x25"},
    {"Form1.Button1", "Caption", "Obsah souboru"},
    {"Form1.Button1", "TabOrder", "6"},
    {"Form1.OpenFileDialog", "Filter",
     "Textové soubory (*.txt)|*.txt|Zašifrované soubory (*.kry)|*.kry|Dešifrované soubory "
     "(*.dec)|*.dec|Všechny soubory (*.*)|*.*|Soubory age (*.age)|*.age|Zašifrované soubory "
     "(*.kry; *.age)|*.kry;*.age#1"},
    // ofHideReadOnly | ofEnableSizing; no name, folder, extension or title.
    {"Form1.OpenFileDialog", "Options", "8388612||||"},

    {"Form2", "Caption", " Obsah souboru:"},
    {"Form2", "Bounds", "283,128 530x418"},
    {"Form2", "Client", "0x0"},
    {"Form2", "Border", "2/7"},
    {"Form2", "Color", "-2147483633"},
    {"Form2", "Font", "MS Sans Serif,-11,-2147483640,1,0"},
    {"Form2", "Visible", "no"},
    {"Form2", "Menu", "none"},
    {"Form2", "Components", "Memo1 Button1"},
    {"Form2.Memo1", "Bounds", "8,8 505x345"},
    {"Form2.Memo1", "Text", "Memo1"},
    {"Form2.Memo1", "Memo", "scroll 2 wrap yes"},
    {"Form2.Memo1", "TabOrder", "0"},
    {"Form2.Button1", "Bounds", "224,360 75x25"},
    {"Form2.Button1", "Caption", "Zavřít"},
    {"Form2.Button1", "TabOrder", "1"},

    {"Form3", "Caption", " O programu"},
    {"Form3", "Bounds", "279,238 0x0"},
    {"Form3", "Client", "353x349"},
    {"Form3", "Border", "3/3"},
    {"Form3", "Color", "-2147483633"},
    {"Form3", "Font", "MS Sans Serif,-11,-2147483640,1,0"},
    {"Form3", "Visible", "no"},
    {"Form3", "Components", "Image1 Button1"},
    {"Form3.Image1", "Bounds", "8,8 339x300"},
    {"Form3.Image1", "Picture", "about 338x299x24 autosize no center no stretch no"},
    {"Form3.Button1", "Bounds", "136,320 81x25"},
    {"Form3.Button1", "Caption", "Zavřít"},
    {"Form3.Button1", "TabOrder", "0"},

    {"Form5", "Caption", " Klíče"},
    {"Form5", "Client", "433x368"},
    {"Form5", "Border", "3/1"},
    {"Form5", "Visible", "no"},
    {"Form5", "Menu", "none"},
    {"Form5", "Components",
     "RecipientsLabel RecipientsList RecipientEdit AddRecipientBtn RemoveRecipientBtn "
     "LoadRecipientsBtn IdentitiesLabel IdentitiesList AddIdentityBtn RemoveIdentityBtn NewKeyBtn "
     "PublicKeyLabel PublicKeyEdit CloseBtn OpenKeyDialog SaveKeyDialog"},
    {"Form5.SaveKeyDialog", "Filter", "Textové soubory (*.txt)|*.txt|Všechny soubory (*.*)|*.*#1"},
};

TEST(DesignedState, EveryPropertyAsDesigned) {
    // Resetting before the start lets the rows describe a fresh program and not what an earlier
    // test in the same process left.
    Application->reset();
    zunoMain();
    for (const Row& row : kDesigned) {
        // EXPECT lets the loop go on after a mismatch, so one run reports all the rows that
        // differ, each with its path and property.
        EXPECT_EQ(property(row.path, row.property), row.expected)
            << row.path << " " << row.property;
    }
}

} // namespace
