#include "cli/causes.h"

#include "cli/causes_platform.h"

std::string causeOf(const FileFailure& failure) {
    if (failure.which == FileFailure::None) {
        return "";
    }
    switch (failure.error) {
    case 0:
        return failure.which == FileFailure::OutputIsInput ? "výstup by přepsal vstupní soubor"
                                                           : "";
    case FileFailure::kFolder:
        return "je to složka";
    case FileFailure::kNotRegular:
        return "není to obyčejný soubor";
    case FileFailure::kReadOnly:
        return "soubor je jen pro čtení";
    case FileFailure::kBadName:
        return "neplatné jméno souboru";
    case FileFailure::kForeignLink:
        return "symbolický odkaz jiného uživatele" + ownerText(failure.linkOwner);
    case FileFailure::kLinkToForeign:
        return "symbolický odkaz nevede k vašemu souboru";
    case FileFailure::kNotOwned:
        return "soubor patří jinému uživateli";
    case FileFailure::kReplaced:
        return "jméno už nevede k přečtenému souboru";
    default:
        break;
    }
    const char* czech = czechCause(failure.error, failure.which == FileFailure::Output);
    return czech ? czech : systemCause(failure.error);
}
