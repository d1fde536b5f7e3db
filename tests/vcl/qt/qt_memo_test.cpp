// The memo's widget: the busy cursor while a file loads, and a long text
// going in piece by piece that ends as one setPlainText would leave it.
#include "qt_fixture.h"
#include "vcl/qt/qt_memo.h"
#include "vcl/qt/qt_text.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Lines of 100 bytes, CR LF included, filling size bytes.
std::string lines(size_t size) {
    std::string text;
    while (text.size() < size) {
        text += std::string(98, 'x') + "\r\n";
    }
    return text;
}

struct Loaded {
    const char* name;
    const char* file; // under the temporary folder; "" for the folder itself
    std::string bytes;
};

class BusyCursor : public QtRealised, public ::testing::WithParamInterface<Loaded> {};

TEST_P(BusyCursor, ShowsWhileTheTextGoesInAndGoesAfter) {
    const fs::path folder = fs::temp_directory_path() / "zuno-qt-busy";
    fs::create_directories(folder);
    const fs::path file = *GetParam().file ? folder / GetParam().file : folder;
    if (!GetParam().bytes.empty()) {
        std::ofstream(file, std::ios::binary) << GetParam().bytes;
    }
    ui->startWith({file.string()});
    auto* memo = widget<QPlainTextEdit>("Form2", "Memo1");
    ASSERT_NE(memo, nullptr);
    std::optional<Qt::CursorShape> whileLoading;
    QObject::connect(memo->document(), &QTextDocument::contentsChange, memo, [&whileLoading] {
        const QCursor* cursor = QApplication::overrideCursor();
        whileLoading = cursor ? cursor->shape() : Qt::ArrowCursor;
    });
    ui->click("Form1", "Button1");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    if (GetParam().bytes.empty()) {
        EXPECT_FALSE(whileLoading.has_value()); // refused before the text changed
        EXPECT_EQ(vcl::DialogSeam::boxes().size(), 1u);
    } else {
        EXPECT_EQ(whileLoading, Qt::WaitCursor);
        EXPECT_TRUE(vcl::DialogSeam::boxes().empty());
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BusyCursor,
    ::testing::Values(Loaded{"Text", "a.txt", "obsah\r\n"},
                      Loaded{"LongerThanAPiece", "b.txt", lines(3 * vcl::qt::kMemoPiece)},
                      Loaded{"Missing", "neni.txt", ""}, Loaded{"Folder", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct Pieces {
    const char* name;
    std::string text; // the model's, CR LF lines
    size_t piece;
    size_t block = vcl::qt::kMemoBlock;
};

// Each block's text, lines kept apart by "|".
QStringList blocksOf(const QPlainTextEdit& memo) {
    QStringList blocks;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        blocks << block.text().replace(QChar::LineSeparator, QChar('|'));
    }
    return blocks;
}

class MemoPieces : public ::testing::TestWithParam<Pieces> {};

// The text as the widget's own setPlainText shows it, and the blocks as
// the whole text in one piece makes them.
TEST_P(MemoPieces, EndAsTheWholeTextInOnePiece) {
    QPlainTextEdit reference;
    QString whole = vcl::qt::toQt(GetParam().text);
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    reference.setPlainText(whole);
    QPlainTextEdit onePiece;
    vcl::qt::setMemoText(onePiece, GetParam().text, GetParam().text.size() + 1, GetParam().block);

    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("before"));
    memo.moveCursor(QTextCursor::End);
    vcl::qt::setMemoText(memo, GetParam().text, GetParam().piece, GetParam().block);
    EXPECT_EQ(memo.toPlainText(), reference.toPlainText());
    EXPECT_EQ(blocksOf(memo), blocksOf(onePiece));
    EXPECT_EQ(memo.textCursor().position(), 0);
    EXPECT_FALSE(memo.document()->isModified());
    EXPECT_FALSE(memo.document()->isUndoAvailable());
    EXPECT_TRUE(memo.document()->isUndoRedoEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemoPieces,
    ::testing::Values(Pieces{"Short", "a\r\nb", 1024}, Pieces{"Empty", "", 4},
                      Pieces{"LinesAtPieceEnds", "abc\r\ndef\r\nghi\r\n", 5},
                      Pieces{"LineLongerThanAPiece", "abcdefghij\r\nk\r\nlmnopqrstuv", 3},
                      Pieces{"NoLineEndAtAll", "abcdefghijklmnopqrstuvwxyz", 4},
                      Pieces{"EmptyLines", "\r\n\r\n\r\nx\r\n\r\n", 2},
                      Pieces{"LoneCrAndCrCrLf", "a\rb\r\r\nc\rd\r\n", 3},
                      Pieces{"Utf8", "příliš\r\nžluťoučký\r\nkůň\r\núpěl", 7},
                      Pieces{"Windows1250", "P\xF8\xEDli\x9A\r\n\x9Elu\x9Dou\xE8k\xFD\r\nk\xF9\xF2",
                             4},
                      Pieces{"Windows1250AfterUtf8Pieces", "čistě\r\nutf8\r\nale \x9A", 6},
                      Pieces{"BlocksAcrossPieces", "ab\r\ncd\r\nef\r\ngh\r\nij\r\nkl", 9, 10},
                      Pieces{"LinesLongerThanABlock", "abcdefgh\r\nij\r\nklmnopqrs\r\nt", 5, 4},
                      Pieces{"Utf8Blocks", "žž\r\nšš\r\nčč\r\nřř\r\n", 7, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// A long text goes into few blocks, reads as its lines and comes back to
// the model as it was.
TEST(MemoBlocks, HoldManyLinesAndReadBackAsLines) {
    const std::string text = lines(64 * 1024);
    QPlainTextEdit memo;
    vcl::qt::setMemoText(memo, text);
    EXPECT_EQ(memo.document()->blockCount(), int(text.size() / vcl::qt::kMemoBlock) + 1);
    EXPECT_EQ(vcl::qt::memoFromQt(memo.toPlainText()), text);
    EXPECT_EQ(blocksOf(memo).front().count('|'), int(vcl::qt::kMemoBlock / 100));
}

// What an event sets while the pieces go in stands, and the text that was
// going in is not read again: it may be gone, as here.
TEST(MemoPiecesMeanwhile, AnotherTextSetByAnEventStands) {
    QPlainTextEdit memo;
    auto going = std::make_unique<std::string>(lines(1000));
    QTimer::singleShot(0, &memo, [&memo, &going] {
        vcl::qt::setMemoText(memo, "jiny\r\ntext");
        going.reset();
    });
    vcl::qt::setMemoText(memo, *going, 100);
    EXPECT_EQ(going, nullptr);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("jiny\ntext"));
}

} // namespace
