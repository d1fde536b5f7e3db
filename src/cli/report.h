// Every line zuno-cli writes to standard error for a failure goes through
// here, so all of them read "zuno-cli: [subject: ]message[ (detail)]".
#pragma once

#include "czech/cli_texts.h"

#include <string_view>

// subject is usually a file name, printed as its bytes; empty leaves it out.
// detail (UTF-8) follows the message in parentheses; empty leaves it out.
void reportError(std::string_view subject, std::string_view message, std::string_view detail = {});
