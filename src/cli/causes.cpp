#include "cli/causes.h"

#include "files/os_file.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include "files/os_file_win32.h"

#include <windows.h>
#else
#include <pwd.h>
#endif

namespace {

// The system's code of one platform, in Czech where it is a common one.
const char* czechCause(int error, bool output) {
#ifdef _WIN32
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return output ? "složka neexistuje" : "soubor neexistuje";
    case ERROR_PATH_NOT_FOUND:
        return "složka neexistuje";
    case ERROR_ACCESS_DENIED:
        return "přístup odepřen";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "soubor používá jiný program";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "soubor už existuje";
    case ERROR_WRITE_PROTECT:
        return "disk je chráněn proti zápisu";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "disk je plný";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return "neplatné jméno souboru";
    case ERROR_FILENAME_EXCED_RANGE:
        return "jméno je příliš dlouhé";
    case ERROR_NOT_READY:
        return "zařízení není připraveno";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return "roura byla uzavřena";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "nedostatek paměti";
    default:
        return nullptr;
    }
#else
    switch (error) {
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
#endif
}

// The system's words for a code no Czech text covers.
std::string systemCause(int error) {
#ifdef _WIN32
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string utf8;
    if (length > 0 && text != nullptr) {
        utf8 = fromWide(std::wstring_view(text, length));
    }
    LocalFree(text);
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ' ||
                             utf8.back() == '.')) {
        utf8.pop_back();
    }
    return utf8.empty() ? "chyba " + std::to_string(error) : utf8;
#else
    return std::strerror(error);
#endif
}

// The refused link's owner, by name where the system knows one.
std::string ownerText(int64_t uid) {
    if (uid < 0) {
        return "";
    }
    std::string text = "uid " + std::to_string(uid);
#ifndef _WIN32
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (getpwuid_r(uid_t(uid), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        text = std::string(found->pw_name) + ", " + text;
    }
#endif
    return " (" + text + ")";
}

} // namespace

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
