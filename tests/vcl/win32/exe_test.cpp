// The real zuno.exe: started as its own process, its main window and child
// controls are read through the system and compared with the designed
// table; WM_CLOSE ends it with exit code 0. Its resources and PE header
// are checked in the file.
#include "vcl/win32/win32_api.h"

#include "vcl/win32/win32_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vcl::win32 {
namespace {

// The build's path as this system names it: a Unix path is Wine's Z: drive.
std::string exePath() {
    // ZUNO_EXE is a string the build defines. What comes out is used where a Windows call takes
    // the path, while fileBytes opens ZUNO_EXE as it stands.
    std::string path = ZUNO_EXE;
    // The drive goes on before the slashes are turned, since this test looks for a leading '/'. So
    // "/b/zuno.exe" becomes "Z:/b/zuno.exe" and then "Z:\b\zuno.exe", while "C:/b/zuno.exe" only
    // has its slashes turned. The empty check comes first because front() needs a character.
    if (!path.empty() && path.front() == '/') {
        path = "Z:" + path;
    }
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

// One expected child control. left and top count from the main window's client area; width and
// height are those of the whole control, its border included.
struct Designed {
    const char* className;
    const char* text; // UTF-8
    int left, top, width, height;
    // Compared through a mask, so further bits on the real window are allowed and a 0 demands
    // nothing.
    DWORD style;   // bits that must be set
    DWORD exStyle; // bits that must be set
};

// In z-order, which is the tab order: the tab stops in their order, then
// labels and picture (the later made on top), the bevels at the bottom.
const Designed kMainWindow[] = {
    {"Button", "&Šifrování", 200, 120, 105, 33, WS_TABSTOP | WS_VISIBLE, 0},
    {"Button", "&Dešifrování", 320, 120, 105, 33, WS_TABSTOP | WS_VISIBLE, 0},
    {"Button", "&Procházet ...", 320, 40, 105, 25, WS_TABSTOP | WS_VISIBLE, 0},
    {"Edit", "", 200, 184, 225, 21, WS_TABSTOP | ES_PASSWORD, WS_EX_CLIENTEDGE},
    {"Edit", "", 200, 224, 225, 21, WS_TABSTOP | ES_PASSWORD, WS_EX_CLIENTEDGE},
    {"Button", "&Konec", 40, 216, 97, 25, WS_TABSTOP | WS_VISIBLE, 0},
    {"Button", "Obsah souboru", 40, 184, 97, 25, WS_TABSTOP | WS_VISIBLE, 0},
    {"Static", "Formát: age (silná ochrana)", 200, 28, 237, 13, WS_VISIBLE, 0},
    {"Static", "Potvrzení hesla:", 200, 208, 76, 13, WS_VISIBLE, 0},
    {"Static", "Heslo:", 200, 168, 30, 13, WS_VISIBLE, 0},
    {"Static", "Program pro šifrování souborů", 200, 8, 223, 20, WS_VISIBLE, 0},
    {"Static", "", 203, 72, 3, 13, WS_VISIBLE, 0},
    {"Static", "Aktuální soubor:", 200, 48, 77, 13, WS_VISIBLE, 0},
    {"Static", "", 21, 16, 125, 132, SS_BITMAP | WS_VISIBLE, 0},
    {"Static", "", 184, 168, 257, 89, WS_VISIBLE, WS_EX_STATICEDGE},
    {"Static", "", 184, 0, 257, 161, WS_VISIBLE, WS_EX_STATICEDGE},
    {"Static", "", 8, 0, 153, 161, WS_VISIBLE, WS_EX_STATICEDGE},
};

std::string textOf(HWND window) {
    wchar_t text[512] = {};
    DWORD_PTR ignored = 0;
    // The message is sent outright because GetWindowText does not fetch a control's text from
    // another process. If the program hangs or takes over five seconds, the buffer stays zeroed
    // and the result is an empty string. Longer texts are cut to 511 characters and the
    // terminator.
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, &ignored);
    return utf8FromWide(text);
}

std::string classOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Each test gets a process of its own. main_ stays null until SetUp has found the visible window,
// and TearDown ends whatever is still running.
class RunningZuno : public ::testing::Test {
  protected:
    void SetUp() override {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        // With no separate application name given, the quotes keep a path with spaces together as
        // the program's name. The string is a non-const local because CreateProcess takes a
        // writable buffer.
        std::string commandLine = "\"" + exePath() + "\"";
        ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process_))
            << exePath() << ": " << GetLastError();
        // An idle process need not have shown its window yet, so the loop below still polls, for
        // up to 200 times 100 ms, or 20 seconds.
        WaitForInputIdle(process_.hProcess, 20000);
        for (int tries = 0; tries < 200 && !main_; ++tries) {
            HWND found = FindWindowA("TForm1", nullptr);
            DWORD owner = 0;
            GetWindowThreadProcessId(found, &owner);
            // The class name alone could match a window of another running copy; the process id
            // ties the window to the process started here.
            if (found && owner == process_.dwProcessId && IsWindowVisible(found)) {
                main_ = found;
            } else {
                Sleep(100);
            }
        }
        // A fatal failure in SetUp skips the test's body, but TearDown still runs and ends the
        // process.
        ASSERT_NE(main_, nullptr) << "zuno.exe showed no main window";
    }

    void TearDown() override {
        // The handle is null when CreateProcess failed, and then there is nothing to end or close.
        if (process_.hProcess) {
            // A wait of zero only asks whether the process is still running, as it is when a test
            // failed before closing it. After a normal close this is skipped.
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, 99);
            }
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }

    // Closes the window as the close box would and waits for the exit code.
    DWORD closeAndWait() {
        // Posted, not sent, so the call returns at once and the wait below sets the time limit.
        PostMessageA(main_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) {
            // Stands for "did not end in time"; it differs from the 0 the test expects, and
            // TearDown then terminates the process.
            return 0xDEAD;
        }
        DWORD code = 0xDEAD;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

    PROCESS_INFORMATION process_ = {};
    HWND main_ = nullptr;
};

TEST_F(RunningZuno, MainWindowIsAsDesignedAndClosesWithExitCodeZero) {
    EXPECT_EQ(textOf(main_), " ZUNO - Program pro šifrování souborů");
    RECT client;
    GetClientRect(main_, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, 453);
    EXPECT_EQ(client.bottom, 264);
    RECT window;
    GetWindowRect(main_, &window);
    EXPECT_EQ(window.left, 290);
    EXPECT_EQ(window.top, 174);
    const auto style = static_cast<DWORD>(GetWindowLongA(main_, GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              DWORD(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
    EXPECT_NE(GetMenu(main_), nullptr);

    size_t index = 0;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the walk meets the
    // controls in the table's order.
    for (HWND child = GetWindow(main_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Must stop the test, as the next line would read past the table. Too few controls are
        // caught by the count after the loop.
        ASSERT_LT(index, std::size(kMainWindow)) << "an undesigned control " << classOf(child);
        const Designed& designed = kMainWindow[index++];
        SCOPED_TRACE(std::string(designed.className) + " \"" + designed.text + "\"");
        EXPECT_STRCASEEQ(classOf(child).c_str(), designed.className);
        EXPECT_EQ(textOf(child), designed.text);
        RECT bounds;
        GetWindowRect(child, &bounds);
        // Turns screen coordinates into the main window's client coordinates, taking the RECT as
        // two points.
        MapWindowPoints(HWND_DESKTOP, main_, reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, designed.left);
        EXPECT_EQ(bounds.top, designed.top);
        EXPECT_EQ(bounds.right - bounds.left, designed.width);
        EXPECT_EQ(bounds.bottom - bounds.top, designed.height);
        const auto childStyle = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
        EXPECT_EQ(childStyle & designed.style, designed.style);
        const auto childExStyle = static_cast<DWORD>(GetWindowLongA(child, GWL_EXSTYLE));
        EXPECT_EQ(childExStyle & designed.exStyle, designed.exStyle);
    }
    EXPECT_EQ(index, std::size(kMainWindow));
    EXPECT_EQ(closeAndWait(), 0u);
}

std::string fileBytes() {
    // Binary mode keeps the bytes as they are, without newline translation. A file that cannot be
    // opened gives an empty string, which the caller's size check catches.
    std::ifstream file(ZUNO_EXE, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The DLLs the program imports, read from its mapped image.
std::vector<std::string> importedDlls() {
    std::vector<std::string> names;
    // Maps the program as an image without loading its imports or running its code. Sections then
    // lie at their virtual addresses, so an address from the headers is simply added to the base.
    HMODULE image = LoadLibraryExA(exePath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (!image) {
        return names;
    }
    const auto* base = reinterpret_cast<const char*>(image);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const DWORD imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    // The table ends at an entry whose Name is 0; a program without an import directory has
    // imports == 0 and yields no names.
    for (const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports);
         imports && entry->Name; ++entry) {
        std::string name = base + entry->Name;
        for (char& c : name) {
            // Lower case lets the caller compare names in one spelling; the cast is needed because
            // tolower is undefined for negative char values.
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        }
        names.push_back(name);
    }
    FreeLibrary(image);
    return names;
}

TEST(ZunoExe, IsOneStaticThirtyTwoBitGuiProgram) {
    const std::string bytes = fileBytes();
    // Stops on a missing or stub file before the headers are read from the bytes.
    ASSERT_GT(bytes.size(), 1024u);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes.data() + dos->e_lfanew);
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    const std::vector<std::string> dlls = importedDlls();
    EXPECT_FALSE(dlls.empty());
    for (const std::string& dll : dlls) {
        // Only the system's own DLLs: no MinGW runtime beside the program.
        EXPECT_TRUE(dll.find("lib") != 0 && dll.find("mingw") == std::string::npos) << dll;
    }
}

std::wstring versionValue(const std::vector<char>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    // The block is named by language and code page in hex: 0405 is Czech and 04E2 is 1250, the
    // same pair the Translation check expects.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040504E2\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) {
        return L"<none>";
    }
    // The pointer leads into info, so the text is copied into the returned string.
    return static_cast<const wchar_t*>(value);
}

TEST(ZunoExe, CarriesCzechVersionInformation) {
    const std::wstring path = wideFromUtf8(exePath());
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    EXPECT_EQ(utf8FromWide(versionValue(info, L"FileDescription")),
              "ZUNO - Program pro šifrování souborů");
    EXPECT_EQ(utf8FromWide(versionValue(info, L"ProductVersion")), ZUNO_VERSION);
    EXPECT_EQ(utf8FromWide(versionValue(info, L"FileVersion")), ZUNO_VERSION);
    EXPECT_EQ(utf8FromWide(versionValue(info, L"CompanyName")), "ZUNO");
    void* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &translation, &length));
    // One pair of 16-bit words, the language and then the code page; a second translation would
    // make it 8 bytes.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(translation)[0], 0x0405);
    EXPECT_EQ(static_cast<const WORD*>(translation)[1], 1250);
}

std::string resource(HMODULE module, const char* name, LPCSTR type) {
    HRSRC found = FindResourceA(module, name, type);
    if (!found) {
        // A missing resource and an empty one look alike to the caller, and both fail its checks.
        return "";
    }
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // The size is given because the data may hold zero bytes. The copy stays valid after the
    // module is freed.
    return std::string(data, SizeofResource(module, found));
}

TEST(ZunoExe, HoldsIconPicturesAndManifest) {
    HMODULE module = LoadLibraryExA(exePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(resource(module, "MAINICON", MAKEINTRESOURCEA(14)).empty()); // RT_GROUP_ICON
    for (const char* picture : {"EMBLEM", "EMBLEM2X", "ABOUT", "ABOUT2X"}) {
        // Type 2 is RT_BITMAP.
        EXPECT_FALSE(resource(module, picture, MAKEINTRESOURCEA(2)).empty()) << picture;
    }
    // Type 24 is RT_MANIFEST, and id 1 is the one the system reads for a program.
    const std::string manifest = resource(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("asInvoker"), std::string::npos);
    // The closing tag is part of the search, so the value must end there; a plain "true" would not
    // match.
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2</dpiAwareness>"), std::string::npos);
    FreeLibrary(module);
}

} // namespace
} // namespace vcl::win32
