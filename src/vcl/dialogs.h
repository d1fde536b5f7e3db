// The open- and save-file dialogs and the message box. Both go through the dialog
// seam first (tests answer and record them), then through the backend.
#pragma once

#include "vcl/forms.h"

namespace vcl {

enum TOpenOption : uint32_t {
    ofReadOnly = 1,
    ofOverwritePrompt = 2, // the save dialog asks before an existing file is chosen
    ofHideReadOnly = 4,
    ofAllowMultiSelect = 0x200,
    ofFileMustExist = 0x1000,
    ofEnableSizing = 0x800000,
};
using TOpenOptions = uint32_t;

class TOpenDialog : public TComponent {
  public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

    // "Shown as|pattern|Shown as|pattern..."
    String Filter;
    int FilterIndex = 1; // from 1
    // The last confirmed full path; the dialog opens with it.
    String FileName;
    TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
    String InitialDir;
    String DefaultExt;
    String Title;

    // Runs the dialog modally; true when the user confirms a name, which
    // FileName (and FilterIndex) then hold. Unchanged on cancel.
    virtual bool Execute();
};

// The same fields for a name to write to; DefaultExt is added to a name
// typed without an extension.
class TSaveDialog : public TOpenDialog {
  public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

    bool Execute() override;
};

// Win32 names these values too; <windows.h> may have defined them already.
#ifndef MB_ICONERROR
inline constexpr unsigned MB_ICONERROR = 0x10;
#endif
#ifndef IDOK
inline constexpr int IDOK = 1;
#endif

// <windows.h> makes MessageBox a macro for its own function; here the
// layer's name holds.
#ifdef MessageBox
#undef MessageBox
#endif

// A modal box with an OK button, owned by owner; returns IDOK.
int MessageBox(const TForm* owner, const String& text, const String& caption, unsigned flags);

} // namespace vcl
