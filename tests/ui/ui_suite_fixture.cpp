/*
 * Gives each UI test a temporary folder and a freshly started program, with helpers that work on
 * both. SetUp makes the folder, points the program's settings into it and starts the driver;
 * TearDown drops the driver and then deletes the folder. File names are UTF-8 and relative to that
 * folder: path() gives the full name that dialogs and labels use. Other helpers play the user
 * through the driver or turn messages and output bytes into something to compare.
 */
#include "ui_suite_fixture.h"

#include "crypto/md5.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Names are UTF-8 on every system; a narrow path would be read in the ANSI
// code page on Windows.
fs::path utf8Path(const std::string& name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

void setEnvironment(const char* name, const fs::path& value) {
#ifdef _WIN32
    // The name is widened char by char, which is right for ASCII names only; the value stays wide,
    // so a folder outside the ANSI code page survives.
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    _wputenv_s(wideName.c_str(), value.wstring().c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}
} // namespace

void UiSuite::SetUp() {
    std::random_device random;
    folder = fs::temp_directory_path() / ("zuno-ui-" + std::to_string(random()));
    fs::create_directories(folder);
    ui = makeUiDriver();
    // The program's settings go to the test's own folder, never the user's.
    setEnvironment(kConfigVariable, folder / "config");
    // Only now, so that the settings variable is already in place when the program starts.
    ui->start();
}

void UiSuite::TearDown() {
    ui.reset();
    std::error_code ignored;
    // With an error code given, a folder that cannot be removed does not throw and so does not
    // fail the test.
    fs::remove_all(folder, ignored);
}

bool namesFile(const std::string& text, const std::string& fileName, const std::string& after) {
    // Only the last line counts. Without a line break rfind gives npos, and npos + 1 wraps to 0,
    // which takes the whole text.
    const std::string last = text.substr(text.rfind('\n') + 1);
    const std::string whole = fileName + after;
    const std::string ellipsis = "…";
    const size_t cut = last.find(ellipsis);
    if (cut == std::string::npos) {
        return last == whole;
    }
    const std::string tail = last.substr(cut + ellipsis.size());
    // A shortened name must match on both sides of the cut, and its tail must begin at a
    // separator. For "/tmp/zuno/a.txt" with "?" after it, "/tmp/…/a.txt?" passes, while
    // "/tmp/…txt?" does not.
    return whole.starts_with(last.substr(0, cut)) && whole.ends_with(tail) &&
           tail.find_first_of("/\\") == 0;
}

std::string UiSuite::path(const std::string& name) const {
    const std::u8string full = (folder / utf8Path(name)).u8string();
    return std::string(full.begin(), full.end());
}

void UiSuite::write(const std::string& name, const std::string& bytes) const {
    // Replaces an earlier file of that name; its directory must exist already. The stream closes
    // at the end of the statement, so the bytes are there for the next step.
    std::ofstream(folder / utf8Path(name), std::ios::binary) << bytes;
}

std::string UiSuite::read(const std::string& name) const {
    std::ifstream file(folder / utf8Path(name), std::ios::binary);
    std::ostringstream bytes;
    // A missing file reads as "", just as an empty one does.
    bytes << file.rdbuf();
    return bytes.str();
}

std::string UiSuite::settingsName() {
#ifdef _WIN32
    return "config/ZUNO/zuno.ini";
#else
    return "config/zuno/zuno.ini";
#endif
}

bool UiSuite::exists(const std::string& name) const {
    return fs::exists(folder / utf8Path(name));
}

void UiSuite::choose(const std::string& name) {
    // The answer has to be queued first, because the dialog opens and takes it during the click.
    ui->answerFileDialog(path(name));
    ui->click("Form1", "OpenFileBtn");
}

void UiSuite::passwords(const std::string& password, const std::string& confirmation) {
    ui->type("PasswordEdit", password);
    ui->type("ConfirmEdit", confirmation);
}

void UiSuite::chooseKry() {
    ui->chooseMenu("ifrovatdoformtukryprostarverzeslabochrana1");
}

void UiSuite::expectOnlyMessage(const std::string& text, const std::string& caption) {
    const auto shown = ui->messages();
    // Counts all messages since start(), so an earlier one fails this too. The ASSERT guards
    // shown[0] but leaves only this helper; the calling test goes on.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, text);
    EXPECT_EQ(shown[0].caption, caption);
    EXPECT_EQ(shown[0].owner, "Form1");
    EXPECT_EQ(shown[0].flags, 0x10u);
    EXPECT_FALSE(shown[0].errorBox);
}

std::string headerHex(const std::string& kry) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < 16 && i < kry.size(); ++i) {
        // Unsigned, since a negative char would give a negative index. Byte E1 gives 14 and 1, so
        // "e1". Input shorter than 16 bytes gives fewer than 32 digits.
        const auto byte = static_cast<unsigned char>(kry[i]);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

std::string md5Hex(const std::string& bytes) {
    uint8_t digest[16];
    md5(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()), digest);
    // Goes through headerHex() so that the digest and a .kry file's first 16 bytes compare as
    // equal strings.
    return headerHex(std::string(reinterpret_cast<const char*>(digest), 16));
}
