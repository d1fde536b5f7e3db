// How long zuno.exe's viewer takes to show a 50 MiB text on real Win32
// windows (under Wine here): from the click on "Obsah souboru" until the
// memo has painted its first screen, and until it holds the whole text.
// Two texts, UTF-8 and Windows-1250, each shown three times in turn; the
// figures are printed, best and median. ZUNO_VIEWER_BENCH_MIB sets
// another size.
#include "vcl/win32/win32_api.h"

#include "support/private_settings.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "vcl/dialog_seam.h"
#include "vcl/win32/win32_backend.h"
#include "viewer_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <vector>

using namespace vcl;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

size_t textSize() {
    // The shift turns MiB into bytes: the default 50 gives 52428800.
    const char* mib = std::getenv("ZUNO_VIEWER_BENCH_MIB");
    return size_t(mib ? std::strtoul(mib, nullptr, 10) : 50ul) << 20;
}

win32::Win32Backend* theBackend = nullptr;
HWND memoWindow = nullptr;
WNDPROC memoProcedure = nullptr;
// Empty until a paint has counted in the current round: showOnce clears it before the click and
// watchPaint sets it at most once.
std::optional<Clock::time_point> firstPaint;

// Stands in for the memo's own window procedure. The length test passes over a paint of a memo
// that is still empty or nearly so. Every message then goes on to the procedure it replaced,
// without which the memo would neither draw nor take text.
LRESULT CALLBACK watchPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT && !firstPaint && GetWindowTextLengthW(window) > 5) {
        firstPaint = Clock::now();
    }
    return CallWindowProcW(memoProcedure, window, message, wParam, lParam);
}

HWND handleOf(const TComponent& component) {
    return static_cast<HWND>(theBackend->handle(component));
}

struct Round {
    double firstScreen, whole;
};

// Needs a chosen file and a memo already watched. SendMessageW returns only when the click has
// been handled; the messages still queued, paints among them, are worked off before the second
// time is taken.
Round showOnce() {
    firstPaint.reset();
    const Clock::time_point clicked = Clock::now();
    SendMessageW(handleOf(*Form1->Button1), BM_CLICK, 0, 0);
    theBackend->processMessages();
    const Clock::time_point shown = Clock::now();
    if (!DialogSeam::boxes().empty() || !firstPaint) {
        std::fprintf(stderr, "viewer_bench: the viewer did not show the text\n");
        std::exit(1);
    }
    // Comes after both times are taken, so hiding is not measured.
    SendMessageW(handleOf(*Form1->Button1), BM_CLICK, 0, 0); // hides it again
    theBackend->processMessages();
    const auto ms = [clicked](Clock::time_point at) {
        return std::chrono::duration<double, std::milli>(at - clicked).count();
    };
    return {ms(*firstPaint), ms(shown)};
}

// Takes its own copy to sort, and needs at least one figure. Of three figures the median is index
// 3 / 2 = 1, the middle one.
void report(const char* label, std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    std::printf("  %-13s best %8.0f ms   median %8.0f ms\n", label, figures.front(),
                figures[figures.size() / 2]);
}

} // namespace

int main() {
    // A random suffix keeps two runs at the same time from writing to each other's files.
    const std::string suffix = std::to_string(std::random_device()());
    const struct {
        const char* label;
        fs::path path;
    } texts[] = {{"utf8", fs::temp_directory_path() / ("zuno-viewer-utf8-" + suffix + ".txt")},
                 {"cp1250", fs::temp_directory_path() / ("zuno-viewer-cp1250-" + suffix + ".txt")}};
    // The unnamed stream is closed at the end of the statement, so the text is written out before
    // the viewer opens it.
    std::ofstream(texts[0].path, std::ios::binary) << czechText(textSize(), false);
    std::ofstream(texts[1].path, std::ios::binary) << czechText(textSize(), true);

    win32::Win32Backend win32;
    win32.leaveLoopToCaller(true);
    setBackend(&win32);
    theBackend = &win32;
    std::printf("viewer_bench (Win32): %zu MiB, 3 rounds each, texts in turn\n", textSize() >> 20);
    std::vector<Round> rounds[2];
    for (int round = 0; round < 3; ++round) {
        // The texts alternate within a round, so a machine that slows down during the run affects
        // both alike.
        for (int which = 0; which < 2; ++which) {
            Application->reset();
            DialogSeam::reset();
            aktualniSoubor.clear();
            zunoMain();
            memoWindow = handleOf(*Form2->Memo1);
            // The call returns the procedure that was set before, which watchPaint needs for
            // passing messages on. The handle is looked up again in each round, after zunoMain.
            memoProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                memoWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchPaint)));
            // The answer has to be waiting before the click, since the click is what asks for the
            // file.
            DialogSeam::answerNextFileDialog(texts[which].path.string());
            SendMessageW(handleOf(*Form1->OpenFileBtn), BM_CLICK, 0, 0);
            theBackend->processMessages();
            rounds[which].push_back(showOnce());
        }
    }
    for (int which = 0; which < 2; ++which) {
        std::vector<double> first, whole;
        for (const Round& round : rounds[which]) {
            first.push_back(round.firstScreen);
            whole.push_back(round.whole);
        }
        std::printf("%s\n", texts[which].label);
        report("first screen", first);
        report("whole text", whole);
    }
    // Reset while the backend is still set and alive, and only then is the backend taken away.
    Application->reset();
    setBackend(nullptr);
    for (const auto& text : texts) {
        std::error_code ignored;
        // With an error code given, a file that cannot be removed does not end the program by an
        // exception.
        fs::remove(text.path, ignored);
    }
    return 0;
}
