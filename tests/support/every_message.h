// Every message box the windows show: the text of each status a run ends
// with and the window's own checks, as Windows-1250 bytes, and what the
// windows say of keys they cannot use, in UTF-8 with the names in it.
#pragma once

#include "czech/key_texts.h"
#include "czech/status_texts.h"
#include "job/run_status.h"
#include "ui/key_messages.h"
#include "ui/messages.h"
#include "ui/texts.h"

#include <cerrno>
#include <string>
#include <vector>

// The keys' messages about names as long as users' own: a post-quantum key
// pasted with a letter missing (its length), an ssh key, a file deep in
// the user's folders.
inline std::vector<ui::Message> everyKeyMessage() {
    using namespace ui;
#ifdef _WIN32
    const vcl::String file = "C:\\Users\\Jana Nováková\\Dokumenty\\Klíče\\zuno-klíč-2027.txt";
    const SystemCode notFound = 2; // ERROR_FILE_NOT_FOUND
#else
    const vcl::String file = "/home/jana.novakova/Dokumenty/Klíče/zuno-klíč-2027.txt";
    const SystemCode notFound = ENOENT;
#endif
    const vcl::String pastedKey = "age1pq1" + std::string(1950, 'q');
    const vcl::String sshKey =
        "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GK "
        "jana.novakova@notebook";
    std::vector<vcl::String> shown = {
        checkRecipient(pastedKey).message,
        checkRecipient(sshKey).message,
        checkRecipient("age1").message,
        checkRecipientsFile(file).message,
        czech::mixedKindsMessage(age::KeyKind::PostQuantum, age::KeyKind::X25519),
        cannotCreateMessage(file),
    };
    using Problem = IdentityFileProblem;
    for (const Problem& problem :
         {Problem{Problem::CannotRead, FileCause::system(FileCall::Open, notFound), {}},
          Problem{Problem::BadKey, {}, {3, age::KeyError::BadChecksum, {}}},
          Problem{Problem::BadKey, {}, {1, age::KeyError::NoKey, {}}},
          Problem{
              Problem::BadKey, {}, {1, age::KeyError::BadSshKey, {age::SshKeyError::TooSmall, ""}}},
          Problem{Problem::PublicSshKey, {}, {}}, Problem{Problem::WrongPassphrase, {}, {}},
          Problem{Problem::Damaged, {}, {}}}) {
        shown.push_back(identityFileMessage(file, problem));
    }
    std::vector<Message> all;
    for (const vcl::String& text : shown) {
        all.push_back({text, texts::keyError});
    }
    return all;
}

inline std::vector<ui::Message> everyMessage() {
    using namespace ui;
    std::vector<Message> all = {
        {texts::noFileChosen, texts::error},
        {texts::passwordsDiffer, texts::passwordCheck},
        {texts::passwordUnusable, texts::passwordCheck},
        {texts::emptyPassword, texts::passwordCheck},
        {texts::tooLargeToShow, texts::fileError},
    };
    for (int status = 0; status <= static_cast<int>(kLastRunStatus); ++status) {
        JobResult result;
        result.status = static_cast<RunStatus>(status);
        if (const auto message = jobMessage(result)) {
            all.push_back(*message);
        }
    }
    for (const Message& message : everyKeyMessage()) {
        all.push_back(message);
    }
    return all;
}
