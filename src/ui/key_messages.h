// What the window says of a key it cannot use, in zuno-cli's words: why,
// then the recipient or the identity file named on a line of its own (a
// long one by its ends). UTF-8, as the names in it are.
#pragma once

#include "age/key_files.h"
#include "age/recipient.h"
#include "job/identity_files.h"
#include "vcl/sysutils.h"

#include <optional>

namespace ui {

// The recipient of a public key's text, or the message that names it.
struct RecipientCheck {
    std::unique_ptr<age::Recipient> recipient;
    vcl::String message; // empty when recipient is set
};
RecipientCheck checkRecipient(const vcl::String& text);

// A recipients file's keys, or the message that names its bad line.
struct RecipientsFileCheck {
    age::Recipients recipients;
    vcl::String message;
};
RecipientsFileCheck checkRecipientsFile(const vcl::String& fileName);

// Two kinds that must not protect one file together, in zuno-cli's words.
std::optional<vcl::String> mixedKindsProblem(const age::Recipients& recipients);

vcl::String identityFileMessage(const vcl::String& fileName, const IdentityFileProblem& problem);

// A new key's file that cannot be made, named.
vcl::String cannotCreateMessage(const vcl::String& fileName);

} // namespace ui
