/*
 * Puts errno values into Czech phrases, or into the system's own words, and describes a file's
 * owner for a message. The phrases are literals, so the pointers never need freeing.
 */
#include "czech/system_causes.h"

#include <cerrno>
#include <cstring>

#include <pwd.h>

namespace czech {

// A null result means that no phrase fits, so the caller must test it before use; systemWords can
// then supply the text.
const char* systemCauseText(SystemCode code, bool output) {
    switch (code) {
    case ENOENT:
        // An output that does not exist yet is no fault: its folder is missing.
        return output ? "složka neexistuje" : "soubor neexistuje";
    case EACCES:
    case EPERM:
        return "přístup odepřen";
    case EISDIR:
        return "je to složka";
    case ENOTDIR:
        return "část cesty není složka";
    case EROFS:
        return "systém souborů je jen pro čtení";
    case EEXIST:
        return "soubor už existuje";
    case ENOSPC:
        return "disk je plný";
    case EDQUOT:
        return "překročena disková kvóta";
    case EFBIG:
        return "soubor je příliš velký";
    case ENAMETOOLONG:
        return "jméno je příliš dlouhé";
    case ELOOP:
        return "příliš mnoho symbolických odkazů";
    case EMFILE:
    case ENFILE:
        return "příliš mnoho otevřených souborů";
    case EIO:
        return "chyba vstupu/výstupu zařízení";
    case ETXTBSY:
    case EBUSY:
        return "soubor se právě používá";
    case ENXIO:
    case ENODEV:
        return "zařízení není dostupné";
    case ENOMEM:
        return "nedostatek paměti";
    case EPIPE:
        return "roura byla uzavřena";
    default:
        return nullptr;
    }
}

std::string systemWords(SystemCode code) {
    // The text is copied into the returned string at once, as a later strerror call may overwrite
    // its buffer.
    return std::strerror(code);
}

std::string ownerText(int64_t uid) {
    if (uid < 0) {
        return "";
    }
    std::string text = "uid " + std::to_string(uid);
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    // Both a failed lookup and an unknown uid leave the plain number, as does an entry too long
    // for the buffer. With a name, uid 1000 becomes " (jan, uid 1000)"; without one, " (uid
    // 1000)". The name points into the local buffer, so it is copied here.
    if (getpwuid_r(uid_t(uid), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        text = std::string(found->pw_name) + ", " + text;
    }
    return " (" + text + ")";
}

} // namespace czech
