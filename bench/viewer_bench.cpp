// How long the viewer takes to show a 50 MiB text on real Qt widgets
// (offscreen unless QT_QPA_PLATFORM says otherwise): from the click on
// "Obsah souboru" until the memo has painted its first screen, and until it
// holds the whole text; and the model's share (reading the file, turning
// its line ends) alone. Two texts: UTF-8 and Windows-1250.
#include "support/private_settings.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "vcl/dialog_seam.h"
#include "vcl/qt/qt_backend.h"
#include "vcl/stdctrls.h"
#include "viewer_text.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>

#include <stdlib.h>
#include <unistd.h>

using namespace vcl;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 50 MiB; ZUNO_VIEWER_BENCH_MIB chooses another size (profiling), up to
// what the memo takes: a larger file would only show the modal box that
// says so, which nobody closes here.
size_t textSize() {
    static const size_t size = [] {
        const char* mib = std::getenv("ZUNO_VIEWER_BENCH_MIB");
        char* end = nullptr;
        const unsigned long value = mib ? std::strtoul(mib, &end, 10) : 50ul;
        const auto capacity = static_cast<unsigned long>(TMemo::kMemoCapacity);
        if ((mib && (end == mib || *end != '\0')) || value == 0 || value > (capacity >> 20)) {
            fprintf(stderr,
                    "viewer_bench: ZUNO_VIEWER_BENCH_MIB takes 1 to %lu (the memo's capacity)\n",
                    capacity >> 20);
            std::exit(64);
        }
        return value << 20;
    }();
    return size;
}

// The texts' folder and files, removed at every end: a normal one, exit()
// from the benchmark library, an exception, or SIGINT, SIGTERM or SIGHUP
// (through names kept ready, as a signal handler may only unlink).
namespace scratch {

char folder[PATH_MAX];
char files[2][PATH_MAX];

void removeAll() {
    for (const char* file : files) {
        if (file[0] != '\0') {
            unlink(file);
        }
    }
    if (folder[0] != '\0') {
        rmdir(folder);
    }
}

void onSignal(int signal) {
    removeAll();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

fs::path make() {
    snprintf(folder, sizeof folder, "%s/zuno-viewer-bench-XXXXXX",
             fs::temp_directory_path().c_str());
    if (mkdtemp(folder) == nullptr) {
        throw std::runtime_error("cannot make a folder in " + fs::temp_directory_path().string());
    }
    std::atexit(removeAll);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(signal, onSignal);
    }
    return folder;
}

} // namespace scratch

struct TextFile {
    const char* label;
    fs::path path;
};

fs::path writeFile(const fs::path& folder, const std::string& name, const std::string& bytes,
                   char (&kept)[PATH_MAX]) {
    const fs::path path = folder / name;
    snprintf(kept, sizeof kept, "%s", path.c_str()); // before the file exists
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

// The two texts the viewer meets: UTF-8 (a Linux file) and Windows-1250 (a
// file from the Windows program), made at first use.
const std::vector<TextFile>& textFiles() {
    static const std::vector<TextFile> files = [] {
        const fs::path folder = scratch::make();
        return std::vector<TextFile>{
            {"utf8",
             writeFile(folder, "utf8.txt", czechText(textSize(), false), scratch::files[0])},
            {"cp1250",
             writeFile(folder, "cp1250.txt", czechText(textSize(), true), scratch::files[1])}};
    }();
    return files;
}

vcl::qt::QtBackend* qtBackend = nullptr;

QPushButton* button(const TComponent& component) {
    return qobject_cast<QPushButton*>(qtBackend->object(component));
}

// The program as started, with the file chosen through the dialog's seam.
void startChoosing(const fs::path& file) {
    Application->reset();
    DialogSeam::reset();
    aktualniSoubor.clear();
    zunoMain();
    DialogSeam::answerNextFileDialog(file.string());
    button(*Form1->OpenFileBtn)->click();
    QApplication::processEvents();
}

// When the memo first paints after its text was replaced.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QPlainTextEdit& memo) {
        memo.viewport()->installEventFilter(this);
        connect(memo.document(), &QTextDocument::contentsChange, this,
                [this] { replaced_ = true; });
    }
    void arm() {
        replaced_ = false;
        painted_.reset();
    }
    std::optional<Clock::time_point> painted() const { return painted_; }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint && replaced_ && !painted_) {
            painted_ = Clock::now();
        }
        return false;
    }

  private:
    bool replaced_ = false;
    std::optional<Clock::time_point> painted_;
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The time is from the click until the memo holds all of the text and has
// painted; the counter first_screen_ms, until its first screen was painted.
void clickToShown(benchmark::State& state) {
    const TextFile& text = textFiles()[static_cast<size_t>(state.range(0))];
    startChoosing(text.path);
    auto* memo = qobject_cast<QPlainTextEdit*>(qtBackend->object(*Form2->Memo1));
    FirstPaint firstPaint(*memo);
    double firstScreen = 0;
    for (auto _ : state) {
        firstPaint.arm();
        const Clock::time_point clicked = Clock::now();
        button(*Form1->Button1)->click();
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (!firstPaint.painted() && Clock::now() < deadline) {
            QApplication::processEvents();
        }
        state.PauseTiming();
        if (!DialogSeam::boxes().empty() || !firstPaint.painted()) {
            state.SkipWithError("the viewer did not show the text");
            break;
        }
        firstScreen += millisecondsBetween(clicked, *firstPaint.painted());
        button(*Form1->Button1)->click(); // hides it again
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["first_screen_ms"] =
        benchmark::Counter(firstScreen, benchmark::Counter::kAvgIterations);
    state.SetLabel(text.label);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(textSize()));
}

// The model's part: LoadFromFile with the text going nowhere.
void modelLoad(benchmark::State& state) {
    const TextFile& text = textFiles()[static_cast<size_t>(state.range(0))];
    vcl::setBackend(nullptr);
    Application->reset();
    TForm2 form(nullptr);
    for (auto _ : state) {
        form.Memo1->Lines->LoadFromFile(text.path.string());
        benchmark::DoNotOptimize(form.Memo1->Text.get().data());
    }
    vcl::setBackend(qtBackend);
    state.SetLabel(text.label);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(textSize()));
}

BENCHMARK(clickToShown)
    ->Name("Viewer/click")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(modelLoad)
    ->Name("Viewer/model-LoadFromFile")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

QtMessageHandler qtMessages = nullptr;

// Without the offscreen platform's notes on what it cannot do (raise()).
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.startsWith(QStringLiteral("This plugin does not support"))) {
        qtMessages(type, context, message);
    }
}

} // namespace

int main(int argc, char** argv) {
    textSize(); // a size refused before anything starts
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qtMessages = qInstallMessageHandler(quietOffscreen);
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    int status = 0;
    {
        vcl::qt::QtBackend backend;
        backend.leaveLoopToCaller(true);
        vcl::setBackend(&backend);
        qtBackend = &backend;
        try {
            benchmark::RunSpecifiedBenchmarks();
        } catch (const std::exception& error) {
            fprintf(stderr, "viewer_bench: %s\n", error.what());
            status = 1;
        }
        Application->reset();
        vcl::setBackend(nullptr);
    }
    scratch::removeAll();
    benchmark::Shutdown();
    return status;
}
