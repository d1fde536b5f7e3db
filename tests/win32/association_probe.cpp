// Opens a file as Explorer does (ShellExecuteEx with a verb, "-" for the
// double click's, and the class to read it from, "*" for the verbs of every
// file, if given), waits for the window of the program that the registry
// starts for it, prints that window's texts as UTF-8, one a line, and
// closes it; the last line, "focus: TEXT", names the control that has the
// keyboard focus. Exit 0 when a window came and went, 1 otherwise.
//   association_probe VERB FILE [CLASS]
// With --running, exit 0 when a ZUNO program says that it runs (the names
// the installer looks for), 1 when none does.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring widen(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    return wide;
}

std::string narrow(const std::wstring& wide) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(length > 0 ? length - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), length, nullptr, nullptr);
    return text;
}

struct Search {
    DWORD process;
    HWND window;
};

BOOL CALLBACK findTopWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && IsWindowVisible(window)) {
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

std::wstring textOf(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), int(text.size())));
    return text;
}

BOOL CALLBACK collectText(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(textOf(window));
    return TRUE;
}

bool zunoRuns() {
    for (const wchar_t* name : {L"Global\\ZUNO-running", L"Local\\ZUNO-running"}) {
        if (HANDLE held = OpenMutexW(SYNCHRONIZE, FALSE, name)) {
            CloseHandle(held);
            return true;
        }
    }
    return false;
}

// The focused control of the window's thread, once the window has it.
std::wstring focusedText(HWND window) {
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    for (int tries = 0; tries < 50; ++tries) {
        if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) &&
            thread.hwndFocus) {
            return textOf(thread.hwndFocus);
        }
        Sleep(100);
    }
    return L"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--running") {
        return zunoRuns() ? 0 : 1;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: association_probe VERB|- FILE [CLASS]\n");
        return 2;
    }
    const std::wstring verb = widen(argv[1]);
    const std::wstring file = widen(argv[2]);
    const std::wstring type = argc == 4 ? widen(argv[3]) : L"";
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = verb == L"-" ? nullptr : verb.c_str();
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!type.empty()) {
        info.fMask |= SEE_MASK_CLASSNAME;
        info.lpClass = type.c_str();
    }
    if (!ShellExecuteExW(&info) || !info.hProcess) {
        std::fprintf(stderr, "association_probe: ShellExecuteEx failed (%lu)\n", GetLastError());
        return 1;
    }
    // The program is started, not tested for speed: a minute is only the
    // point at which a lost window counts as lost.
    Search search = {GetProcessId(info.hProcess), nullptr};
    for (int tries = 0; tries < 600 && !search.window; ++tries) {
        if (WaitForSingleObject(info.hProcess, 100) == WAIT_OBJECT_0) {
            break;
        }
        EnumWindows(findTopWindow, reinterpret_cast<LPARAM>(&search));
    }
    if (!search.window) {
        std::fprintf(stderr, "association_probe: the program showed no window\n");
        TerminateProcess(info.hProcess, 1);
        return 1;
    }
    std::vector<std::wstring> texts{textOf(search.window)};
    EnumChildWindows(search.window, collectText, reinterpret_cast<LPARAM>(&texts));
    for (const std::wstring& text : texts) {
        std::printf("%s\n", narrow(text).c_str());
    }
    std::printf("focus: %s\n", narrow(focusedText(search.window)).c_str());
    std::fflush(stdout);
    PostMessageW(search.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info.hProcess, 60000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "association_probe: the program did not end\n");
        TerminateProcess(info.hProcess, 1);
        return 1;
    }
    return 0;
}
