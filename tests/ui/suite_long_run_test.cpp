// A long run of the engine: the main window stays alive, the progress
// window shows how far it has got, and the run can be stopped. The runs
// are held at a known point of their input, so nothing here races a timer.
#include "held_reads.h"
#include "ui/Unit4.h"
#include "ui_suite_fixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

// Text of about size bytes in lines ending CR LF.
std::string text(uint64_t size) {
    const std::string line = "Vážená paní, posílám Vám dopis. 0123456789\r\n";
    std::string bytes;
    bytes.reserve(size + line.size());
    while (bytes.size() < size) {
        bytes += line;
    }
    return bytes;
}

class LongRun : public UiSuite {
  protected:
    // A file of 8 MiB chosen, .kry chosen and the passwords typed.
    void prepare(const std::string& name) {
        chooseKry();
        write(name, text(8 * kMiB));
        choose(name);
        passwords("heslo", "heslo");
    }
    // The folder's files, to show that no temporary file is left (the
    // program's configuration lies in a folder of its own there).
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            const std::u8string name = entry.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct Command {
    const char* name;
    const char* button;
    const char* caption;
};

void PrintTo(const Command& command, std::ostream* out) {
    *out << command.name;
}

class LongCommand : public LongRun, public ::testing::WithParamInterface<Command> {};

TEST_P(LongCommand, ShowsProgressWhileTheMainWindowWaitsAlive) {
    prepare("dopis.txt");
    write("jiny.txt", "another");
    std::string chosen = "dopis.txt";
    if (std::string(GetParam().button) == "DecryptBtn") {
        ui->click("Form1", "EncryptBtn");
        chosen = "dopis.txt.kry";
        choose(chosen);
    }
    HeldReads held(6 * kMiB);
    bool acted = false;
    bool repaintChecked = false;
    ui->duringNextRun([&] {
        acted = true;
        EXPECT_TRUE(held.reached());
        EXPECT_TRUE(ui->visible("Form4"));
        EXPECT_EQ(ui->caption("Form4"), GetParam().caption);
        EXPECT_EQ(ui->caption("Form4", "FileLabel"),
                  std::string(GetParam().button) == "EncryptBtn" ? "dopis.txt" : "dopis.txt.kry");
        EXPECT_EQ(ui->caption("Form4", "CancelBtn"), "&Zrušit");
        const int shown = ui->position("Form4", "ProgressBar1");
        EXPECT_GT(shown, 0);
        EXPECT_LT(shown, 100);
        for (const char* command : {"EncryptBtn", "DecryptBtn", "OpenFileBtn", "Button1"}) {
            EXPECT_FALSE(ui->enabled("Form1", command)) << command;
        }
        EXPECT_FALSE(ui->enabled("Form1", "Otevt1"));
        EXPECT_FALSE(ui->enabled("Form1", "Oprogramu1"));
        // A file dropped meanwhile is refused as the commands are.
        ui->dropFiles({path("jiny.txt")});
        EXPECT_EQ(ui->caption("Form1", "FileLabel"), path(chosen));
        // The run's own loop must draw the main window again.
        ui->invalidate("Form1");
        ui->duringNextRun([&] {
            repaintChecked = true;
            EXPECT_FALSE(ui->awaitsPaint("Form1"));
            held.release();
        });
    });
    ui->click("Form1", GetParam().button);
    EXPECT_TRUE(acted);
    EXPECT_TRUE(repaintChecked);
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_FALSE(ui->visible("Form4"));
    EXPECT_TRUE(ui->enabled("Form1", "EncryptBtn"));
    EXPECT_TRUE(ui->enabled("Form1", "Otevt1"));
    if (std::string(GetParam().button) == "DecryptBtn") {
        // The text, and the last block's fill.
        const std::string original = read("dopis.txt");
        const std::string decrypted = read("dopis.txt.dec");
        EXPECT_LT(decrypted.size() - original.size(), 16u);
        EXPECT_TRUE(decrypted.compare(0, original.size(), original) == 0);
    } else {
        const std::string kry = read("dopis.txt.kry");
        EXPECT_EQ(headerHex(kry), md5Hex("heslo"));
        EXPECT_GT(kry.size(), 7 * kMiB);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, LongCommand,
                         ::testing::Values(Command{"Encrypt", "EncryptBtn", " Probíhá šifrování"},
                                           Command{"Decrypt", "DecryptBtn",
                                                   " Probíhá dešifrování"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under the bar the share done, as the bar shows it, and once the run has
// gone on for a while the time left: on a clock of the test's own.
TEST_F(LongRun, ProgressWindowTellsTheShareAndThenTheTimeLeft) {
    prepare("dopis.txt");
    auto now = std::chrono::steady_clock::now();
    Form4->clock = [&now] { return now; };
    HeldReads held(6 * kMiB);
    std::string early, later;
    int shown = -1;
    ui->duringNextRun([&] {
        shown = ui->position("Form4", "ProgressBar1");
        early = ui->caption("Form4", "PhaseLabel");
        now += std::chrono::seconds(10);
        ui->duringNextRun([&] {
            later = ui->caption("Form4", "PhaseLabel");
            held.release();
        });
    });
    ui->click("Form1", "EncryptBtn");
    ASSERT_GT(shown, 0);
    EXPECT_EQ(early, std::to_string(shown) + " %");
    // The rest at the rate of the share done in 10 s, which lies between
    // shown and shown + 1 per cent.
    const std::string prefix = std::to_string(shown) + " %, zbývá 0:";
    ASSERT_TRUE(later.starts_with(prefix)) << later;
    const int left = std::stoi(later.substr(prefix.size()));
    EXPECT_GE(left, (99 - shown) * 10 / (shown + 1)) << later;
    EXPECT_LE(left, (100 - shown) * 10 / shown + 1) << later;
    EXPECT_TRUE(ui->messages().empty());
}

struct Stop {
    const char* name;
    std::function<void(UiDriver&)> act;
};

void PrintTo(const Stop& stop, std::ostream* out) {
    *out << stop.name;
}

class StoppedRun : public LongRun, public ::testing::WithParamInterface<Stop> {};

TEST_P(StoppedRun, LeavesNothingAndKeepsTheOldOutput) {
    prepare("dopis.txt");
    write("dopis.txt.kry", "older output");
    HeldReads held(6 * kMiB);
    ui->duringNextRun([&] {
        GetParam().act(*ui);
        held.release();
    });
    ui->click("Form1", "EncryptBtn");
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_FALSE(ui->visible("Form4"));
    EXPECT_FALSE(ui->terminated());
    EXPECT_TRUE(read("dopis.txt.kry") == "older output"); // no megabytes printed
    EXPECT_EQ(files(), (std::vector<std::string>{"dopis.txt", "dopis.txt.kry"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StoppedRun,
    ::testing::Values(Stop{"CancelButton", [](UiDriver& ui) { ui.click("Form4", "CancelBtn"); }},
                      Stop{"Escape",
                           [](UiDriver& ui) {
                               ui.pressKey("Form4", "CancelBtn", UiDriver::Key::Escape);
                           }},
                      Stop{"CloseBox", [](UiDriver& ui) { ui.closeBox("Form4"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LongRun, ClosingTheMainWindowStopsTheRunFirst) {
    prepare("dopis.txt");
    HeldReads held(6 * kMiB);
    ui->duringNextRun([&] {
        ui->closeBox("Form1");
        EXPECT_FALSE(ui->terminated()); // not before the run has ended
        held.release();
    });
    ui->click("Form1", "EncryptBtn");
    EXPECT_TRUE(ui->terminated());
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_EQ(files(), std::vector<std::string>{"dopis.txt"});
}

} // namespace
