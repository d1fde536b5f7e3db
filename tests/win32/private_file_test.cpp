// A file made for a secret (zuno-cli keygen -o) has an access list that
// lets its owner alone in and inherits nothing, even in a folder whose
// inheritable entries let everyone read; read back through GetSecurityInfo.
// Wine keeps no access list on a file (it shows one made from the Unix
// mode), so the descriptor itself is read back from a kernel object too.
#include "files/os_file.h"
#include "files/owner_only_win32.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::wstring currentUserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    BYTE buffer[256];
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    CloseHandle(token);
    LPWSTR text = nullptr;
    ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text);
    std::wstring sid = text != nullptr ? text : L"";
    LocalFree(text);
    return sid;
}

// An object's owner and access list in SDDL, e.g. "O:S-1-...D:P(A;;FA;;;S-1-...)".
std::wstring securityOf(HANDLE handle, SE_OBJECT_TYPE type) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const SECURITY_INFORMATION which = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    const DWORD got =
        GetSecurityInfo(handle, type, which, nullptr, nullptr, nullptr, nullptr, &descriptor);
    EXPECT_EQ(got, DWORD(ERROR_SUCCESS));
    LPWSTR text = nullptr;
    if (got == ERROR_SUCCESS) {
        ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, which,
                                                             &text, nullptr);
    }
    std::wstring sddl = text != nullptr ? text : L"";
    LocalFree(text);
    LocalFree(descriptor);
    return sddl;
}

std::wstring securityOf(const fs::path& file) {
    HANDLE handle = CreateFileW(file.c_str(), READ_CONTROL, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    const std::wstring sddl = securityOf(handle, SE_FILE_OBJECT);
    CloseHandle(handle);
    return sddl;
}

std::string utf8(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

// A folder whose entries give everyone read access to every new file in it.
fs::path openFolder() {
    const fs::path folder =
        fs::temp_directory_path() / ("zuno-private-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(folder);
    PSECURITY_DESCRIPTOR open = nullptr;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &open, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, open, FALSE};
    EXPECT_TRUE(CreateDirectoryW(folder.c_str(), &attributes));
    LocalFree(open);
    return folder;
}

TEST(PrivateFile, OnlyItsOwnerGetsIn) {
    const fs::path folder = openFolder();
    const std::wstring user = currentUserSid();
    ASSERT_FALSE(user.empty());

    // Its neighbour, made as any output is, is open to everyone there, so
    // the key's narrower list is the key's own doing.
    const fs::path plain = folder / L"dopis.txt";
    HANDLE made = CreateFileW(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);
    EXPECT_NE(securityOf(plain).find(L";;;WD)"), std::wstring::npos) << securityOf(plain);

    const fs::path key = folder / L"klíč.txt";
    FileFailure failure;
    ASSERT_TRUE(writeNewPrivateFile(utf8(key), "AGE-SECRET-KEY-1...\n", failure))
        << failure.cause.code;
    const std::wstring shown = securityOf(key);
    if (shown.find(L"D:P(") != std::wstring::npos) { // the system keeps the list
        EXPECT_EQ(shown, L"O:" + user + L"D:P(A;;FA;;;" + user + L")");
    } else { // Wine, from the Unix mode: no entry for anyone but the user and the system
        EXPECT_TRUE(shown.starts_with(L"O:" + user)) << shown;
        EXPECT_NE(shown.find(L"(A;;FA;;;" + user + L")"), std::wstring::npos) << shown;
        EXPECT_EQ(shown.find(L";;;WD)"), std::wstring::npos) << shown;
    }

    // Refused over an existing name, which keeps its own list.
    EXPECT_FALSE(writeNewPrivateFile(utf8(plain), "x", failure));
    EXPECT_NE(securityOf(plain).find(L";;;WD)"), std::wstring::npos);
    fs::remove_all(folder);
}

// The descriptor the file is made with, read back from an object that
// keeps it under Wine as well.
TEST(PrivateFile, DescriptorIsTheOwnersAloneAndProtected) {
    const OwnerOnlySecurity security;
    ASSERT_NE(security.attributes(), nullptr) << security.error();
    HANDLE event = CreateEventW(static_cast<SECURITY_ATTRIBUTES*>(security.attributes()), TRUE,
                                FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    const std::wstring user = currentUserSid();
    EXPECT_EQ(securityOf(event, SE_KERNEL_OBJECT), L"O:" + user + L"D:P(A;;FA;;;" + user + L")");
    CloseHandle(event);
}

} // namespace
