/*
 * Gathers interface texts into one vector, so that a check can loop over them. The constants
 * differ in type, as the length is a template argument, and each becomes a vcl::String through its
 * conversion operator when the list is built.
 */
#include "ui/texts.h"

namespace ui::texts {

std::vector<vcl::String> all() {
    return {form1Caption,    label1,        label3,
            passwordLabel,   confirmLabel,  encryptBtn,
            encryptHint,     decryptBtn,    decryptHint,
            openFileBtn,     closeButton,   contentsButton,
            filter,          menuFile,      menuOpen,
            menuLine,        menuClose,     menuHelp,
            menuAbout,       form2Caption,  viewerCaptionPrefix,
            memo1,           closeWindow,   form3Caption,
            encryptingCaption, decryptingCaption, derivingKey, cancelBtn,
            passwordsDiffer, passwordCheck, passwordUnusable,
            wrongPassword,   passwordError, incompleteFile,
            fileError,       cannotOpen,    cannotCreate,
            cannotWrite,     notText,       damagedFile,
            noFileChosen,    error};
}

} // namespace ui::texts
