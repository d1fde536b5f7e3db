/*
 * Turns a recorded failure into the words shown to the user. The program's own refusal codes are
 * settled first, in the switch; other codes go to the platform's Czech texts and, where these have
 * none, to the system's words.
 */
#include "cli/causes.h"

#include "cli/causes_platform.h"
#include "czech/cause_texts.h"

std::string causeOf(const FileFailure& failure) {
    if (failure.which == FileFailure::None) {
        return "";
    }
    switch (failure.error) {
    case 0:
        return failure.which == FileFailure::OutputIsInput ? causeText::outputIsInput : "";
    case FileFailure::kFolder:
        return causeText::folder;
    case FileFailure::kNotRegular:
        return causeText::notRegular;
    case FileFailure::kReadOnly:
        return causeText::readOnly;
    case FileFailure::kBadName:
        return causeText::badName;
    case FileFailure::kForeignLink:
        return std::string(causeText::foreignLink) + ownerText(failure.linkOwner);
    case FileFailure::kLinkToForeign:
        return causeText::linkToForeign;
    case FileFailure::kNotOwned:
        return causeText::notOwned;
    case FileFailure::kReplaced:
        return causeText::replaced;
    default:
        break;
    }
    // Whether the output failed is passed along, so one code can be worded differently for reading
    // and writing.
    const char* czech = czechCause(failure.error, failure.which == FileFailure::Output);
    return czech ? czech : systemCause(failure.error);
}
