// "Zobrazit dešifrovaný text" leaves no copy of the text once the viewer
// hides: the window's whole memory is searched for a marker line that
// only the decryption ever put there. The marker is kept masked here, and
// the file is made by zuno-cli in a child, so that no copy of it is ours.
#include "ui_suite_fixture.h"

#include "support/process_memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr unsigned char kMask = 0x5A;
// A line of the letter, each byte ^ kMask: written out, the line would be
// in the program's own constants.
const std::string kMaskedMarker = "\x0e\x3b\x30\x34\x23\x7a\x35\x38\x29\x3b\x32\x7a"
                                  "\x3e\x35\x2a\x33\x29\x2f\x7a\x6d\x0b\x22\x63\x7a"
                                  "\x2a\x28\x35\x7a\x32\x36\x3f\x3e\x3b\x34\x33\x7a"
                                  "\x2c\x7a\x2a\x3b\x37\x3f\x2e\x33\x7a\x35\x31\x34"
                                  "\x3b";

bool markerAt(const char* at) {
    for (size_t i = 0; i < kMaskedMarker.size(); ++i) {
        if (static_cast<unsigned char>(at[i]) !=
            (static_cast<unsigned char>(kMaskedMarker[i]) ^ kMask)) {
            return false;
        }
    }
    return true;
}

size_t markersInMemory() {
    size_t found = 0;
    support::forEachMemoryPiece("self", kMaskedMarker.size() - 1,
                                [&](const char* data, size_t size) {
                                    for (size_t i = 0; i + kMaskedMarker.size() <= size; ++i) {
                                        found += markerAt(data + i);
                                    }
                                });
    return found;
}

class DecryptedViewMemory : public UiSuite, public ::testing::WithParamInterface<bool> {
  protected:
    // The marker's file encrypted by zuno-cli in a child process, for the
    // password "heslo".
    std::string encrypted(bool age) {
        write("heslo.txt", "heslo\n");
        const std::string plain = path("dopis.txt");
        const std::string passwordFile = path("heslo.txt");
        const pid_t child = fork();
        if (child == 0) {
            std::string marker = kMaskedMarker;
            for (char& c : marker) {
                c = static_cast<char>(c ^ kMask);
            }
            std::ofstream(plain, std::ios::binary) << marker << "\r\n";
            if (age) {
                execl(ZUNO_CLI_BINARY, ZUNO_CLI_BINARY, "encrypt", "-q", "--format", "age",
                      "--work-factor", "10", "--password-file", passwordFile.c_str(), plain.c_str(),
                      static_cast<char*>(nullptr));
            } else {
                execl(ZUNO_CLI_BINARY, ZUNO_CLI_BINARY, "encrypt", "--format", "kry", "-q",
                      "--password-file", passwordFile.c_str(), plain.c_str(),
                      static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_EQ(status, 0);
        std::filesystem::remove(plain);
        return age ? "dopis.txt.age" : "dopis.txt.kry";
    }
};

TEST_P(DecryptedViewMemory, NoCopyOfTheTextOutlivesTheViewer) {
    const std::string file = encrypted(GetParam());
    ASSERT_EQ(markersInMemory(), 0u);
    choose(file);
    passwords("heslo", "heslo");
    ui->chooseMenu("Zobrazitdeifrovantext1");
    ASSERT_TRUE(ui->visible("Form2"));
    EXPECT_GT(markersInMemory(), 0u); // the search finds the text shown
    ui->click("Form2", "Button1");
    ASSERT_FALSE(ui->visible("Form2"));
    EXPECT_EQ(markersInMemory(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecryptedViewMemory, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Age" : "Kry"; });

} // namespace
