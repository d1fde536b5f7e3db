// Loading a file into the memo: line ends, the zero byte, and files that
// cannot be loaded leave the text as it was.
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace vcl {
namespace {

namespace fs = std::filesystem;

struct Bytes {
    const char* name;
    // Both members are std::string, so that a case can hold a zero byte, given with its length.
    std::string bytes;
    std::string text;
};

class MemoText : public ::testing::TestWithParam<Bytes> {};

TEST_P(MemoText, LineEndsBecomeCrLfUpToTheFirstZero) {
    EXPECT_EQ(memoTextFromBytes(GetParam().bytes), GetParam().text);
}

// A CR LF pair counts as one line end, a CR or LF alone as one too, so "\n\r" becomes two. In
// CrAtZero the text ends at the zero: the CR before it is completed to CR LF, and the LF behind it
// plays no part. HighBytes shows that the bytes pass through without a change of character set.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoText,
    ::testing::Values(Bytes{"CrLf", "a\r\nb", "a\r\nb"}, Bytes{"Lf", "a\nb\n", "a\r\nb\r\n"},
                      Bytes{"Cr", "\ra\r", "\r\na\r\n"}, Bytes{"LfCr", "\n\r", "\r\n\r\n"},
                      Bytes{"CrAtZero", std::string("a\r\0\nb", 5), "a\r\n"},
                      Bytes{"ZeroFirst", std::string("\0abc", 4), ""},
                      Bytes{"HighBytes", "\x9A\xFF", "\x9A\xFF"}, Bytes{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class MemoLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("zuno-memo-" + std::to_string(std::random_device()()));
        fs::create_directories(folder);
        // A known text, so that a failed load can be seen to have left it alone.
        memo.Text.store("before");
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string file(const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    }

    fs::path folder;
    TComponent owner{nullptr};
    // The owner destroys the memo, so nothing deletes it here. owner has to be declared before
    // memo, since members are initialised in order of declaration and this one uses it.
    TMemo& memo = *new TMemo(&owner);
};

TEST_F(MemoLoad, ReplacesTheText) {
    memo.Lines->LoadFromFile(file("a.txt", "one\ntwo"));
    EXPECT_EQ(memo.Lines->Text(), "one\r\ntwo");
}

TEST_F(MemoLoad, MissingFileOrFolderRaisesFileOpenErrorAndKeepsTheText) {
    // Some systems open a folder like a file and fail only when it is read, so the folder has to
    // give the same error as the missing name.
    for (const std::string& name : {(folder / "missing.txt").string(), folder.string()}) {
        try {
            memo.Lines->LoadFromFile(name);
            // Reached when the load raises nothing.
            ADD_FAILURE() << name;
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message, "Cannot open file " + name);
        }
        EXPECT_EQ(memo.Lines->Text(), "before");
    }
}

TEST_F(MemoLoad, FileOverCapacityIsRefusedBeforeReading) {
    const std::string name = file("big.txt", "");
    // One byte over the limit, the smallest size that must be refused.
    fs::resize_file(name, TMemo::kMemoCapacity + 1); // sparse: nothing to read
    try {
        memo.Lines->LoadFromFile(name);
        ADD_FAILURE();
    } catch (const EFOpenError&) {
        // The file can be opened, so an open error would give the wrong reason. It is caught ahead
        // of the general Exception, because handlers are tried in order.
        ADD_FAILURE() << "wrong error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message, "Text exceeds memo capacity");
    }
    EXPECT_EQ(memo.Lines->Text(), "before");
}

} // namespace
} // namespace vcl
