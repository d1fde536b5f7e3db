/*
 * Turns a recorded file failure into the Czech reason shown after a message. Two switches map
 * refusals and calls to fixed phrases, and causeOf picks among them in order of precision: a
 * refusal first, then a Czech text for the system code, and last the system's own words prefixed
 * with the call. An empty result means there is no reason to add.
 */
#include "czech/cause_texts.h"

#include "czech/system_causes.h"

namespace czech {

const char* refusalText(FileRefusal refusal) {
    switch (refusal) {
    case FileRefusal::None:
        return "";
    case FileRefusal::Folder:
        return "je to složka";
    case FileRefusal::NotRegular:
        return "není to obyčejný soubor";
    case FileRefusal::ReadOnly:
        return "soubor je jen pro čtení";
    case FileRefusal::BadName:
        return "neplatné jméno souboru";
    case FileRefusal::ForeignLink:
        return "symbolický odkaz jiného uživatele";
    case FileRefusal::LinkToForeign:
        return "symbolický odkaz nevede k vašemu souboru";
    case FileRefusal::NotOwned:
        return "soubor patří jinému uživateli";
    case FileRefusal::Replaced:
        return "jméno už nevede k přečtenému souboru";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new enumerator has no text.
    return "";
}

const char* callText(FileCall call) {
    switch (call) {
    case FileCall::None:
        return "";
    case FileCall::Open:
        return "při otevírání";
    case FileCall::OpenFolder:
        return "při otevírání složky";
    case FileCall::Stat:
        return "při zjišťování údajů o souboru";
    case FileCall::ReadLink:
        return "při čtení odkazu";
    case FileCall::CreateTemporary:
        return "při vytváření dočasného souboru";
    case FileCall::Create:
        return "při vytváření souboru";
    case FileCall::Read:
        return "při čtení";
    case FileCall::Write:
        return "při zápisu";
    case FileCall::Sync:
        return "při ukládání na disk";
    case FileCall::SetMode:
        return "při nastavování práv";
    case FileCall::Close:
        return "při zavírání souboru";
    case FileCall::Rename:
        return "při přejmenování";
    case FileCall::Remove:
        return "při mazání";
    }
    return "";
}

std::string causeOf(const FileFailure& failure) {
    const FileCause& cause = failure.cause;
    if (failure.which == FileFailure::None) {
        return "";
    }
    // Handled before the general refusal because this one also names the link's owner.
    if (cause.refusal == FileRefusal::ForeignLink) {
        return refusalText(cause.refusal) + ownerText(failure.linkOwner);
    }
    if (cause.refusal != FileRefusal::None) {
        return refusalText(cause.refusal);
    }
    // With neither refusal nor code, the one case that still has a reason is an output that would
    // overwrite its input.
    if (cause.code == 0) {
        return failure.which == FileFailure::OutputIsInput ? "výstup by přepsal vstupní soubor"
                                                           : "";
    }
    // The flag says whether the output failed; a null result falls through to the system's words.
    if (const char* czech = systemCauseText(cause.code, failure.which == FileFailure::Output)) {
        return czech;
    }
    // The system's words tell what went wrong, not what was being done.
    const std::string words = systemWords(cause.code);
    // The parentheses build a std::string first, since two char pointers cannot be added.
    return cause.call == FileCall::None ? words : callText(cause.call) + (": " + words);
}

} // namespace czech
